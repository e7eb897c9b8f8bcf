#pragma once

#include <optional>
#include <string>

namespace net {

// A client of the web analytics service. Sending, queueing and retrying are its own business:
// both calls return at once and never fail towards the caller.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void pageView(const std::string& page) = 0;
    virtual void event(const std::string& category, const std::string& action, const std::string& label,
                       std::optional<double> value) = 0;
};

} // namespace net
