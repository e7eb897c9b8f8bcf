#pragma once

#include "kit/net/AnalyticsClient.h"
#include "platform/services/LinkOpener.h"

#include <QString>

#include <memory>

namespace lumeno {

// The outside world as the application sees it: the desktop passes Qt implementations, tests
// pass fakes.
struct Services {
    std::shared_ptr<net::AnalyticsClient> analytics;
    // Where the settings file lives; empty means the application's own data folder.
    QString settingsFolder;
    // Opens the store links; none opens nothing.
    std::shared_ptr<platform::services::LinkOpener> links = nullptr;
};

} // namespace lumeno
