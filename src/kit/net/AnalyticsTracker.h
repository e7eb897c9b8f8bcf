#pragma once

#include "kit/net/AnalyticsClient.h"

#include <memory>
#include <optional>
#include <string>

namespace net {

// The application's usage tracker: a thin wrapper that hands every report to its client.
class AnalyticsTracker {
public:
    explicit AnalyticsTracker(std::shared_ptr<AnalyticsClient> client);

    void pageView(const std::string& page);
    void event(const std::string& category, const std::string& action, const std::string& label = "",
               std::optional<double> value = std::nullopt);

private:
    std::shared_ptr<AnalyticsClient> client_;
};

} // namespace net
