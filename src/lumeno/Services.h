#pragma once

#include "kit/net/AnalyticsClient.h"

#include <memory>

namespace lumeno {

// The outside world as the application sees it: the desktop passes Qt implementations, tests
// pass fakes.
struct Services {
    std::shared_ptr<net::AnalyticsClient> analytics;
};

} // namespace lumeno
