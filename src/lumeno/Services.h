#pragma once

#include "kit/net/AnalyticsClient.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/CameraSource.h"
#include "platform/services/FileDropSource.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/PhotoBrowser.h"

#include <QString>
#include <QStringList>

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
    // The photo library Open browses; none, or one that is not supported, makes Open load the
    // fallback photo.
    std::shared_ptr<platform::services::PhotoBrowser> photoBrowser = nullptr;
    // The cameras Photo takes a still with on the capture screen; none, or one without any
    // camera, makes Photo load the last photo chosen, or the fallback photo.
    std::shared_ptr<platform::services::CameraSource> camera = nullptr;
    // Files dropped on the window, opened as if chosen in the browser; none takes no drops. It
    // must outlive the application.
    platform::services::FileDropSource* fileDrops = nullptr;
    // Photos named at start: the first that can be read opens as if chosen in the browser, the
    // others are ignored; none opens nothing.
    QStringList startFiles{};
    // The photo Photo and Open load where there is neither a camera screen nor a photo library;
    // empty means the installation's "testImage_P.jpg".
    QString fallbackPhoto{};
    // Where saved photos go; empty means the device's photo folder.
    QString photoFolder{};
    // Runs decoding and rendering away from the UI thread; none runs them at once, in the call
    // (Lumeno puts an InlineWork in its place).
    std::shared_ptr<platform::services::BackgroundWork> work = nullptr;
};

} // namespace lumeno
