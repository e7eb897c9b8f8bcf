#pragma once

#include "lumeno/Lumeno.h"
#include "lumeno/view/MainView.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"
#include "platform/services/BackgroundWork.h"
#include "support/FileDropFake.h"
#include "support/PhotoBrowserFake.h"
#include "support/RecordingAnalyticsClient.h"
#include "support/RecordingLinkOpener.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The real application on a headless stage with a manual clock and recording services. Photos
// are browsed in a fake library that gives nothing until told, saved into the harness's own
// folder, and Photo loads the test image the build draws; configure changes the services before
// the application starts.
struct AppHarness {
    using Configure = std::function<void(lumeno::Services&)>;

    explicit AppHarness(int width = 1024, int height = 768, double dotsPerInch = 160, QString folder = {},
                        const Configure& configure = {})
        : settingsFolder(folder.isEmpty() ? ownFolder.path() : folder) {
        stage->setDotsPerInch(dotsPerInch);
        stage->resize(width, height);
        lumeno::Services started = services();
        if (configure)
            configure(started);
        app = std::make_unique<lumeno::Lumeno>(*stage, std::move(started));
    }

    lumeno::Services services() {
        lumeno::Services services;
        services.analytics = analytics;
        services.links = links;
        services.settingsFolder = settingsFolder;
        services.photoBrowser = photoBrowser;
        services.fileDrops = &fileDrops;
        services.fallbackPhoto = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/bin/testImage_P.jpg");
        services.photoFolder = photoFolder;
        services.work = work;
        return services;
    }

    lumeno::model::MainModel& model() { return app->mainContext().model(); }
    lumeno::view::MainView& mainView() { return app->mainView(); }

    void tap(QPointF point) {
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    // Each harness keeps its settings in a fresh folder unless it is given one.
    QTemporaryDir ownFolder;
    QString settingsFolder;
    QString photoFolder = QDir(ownFolder.path()).filePath(QStringLiteral("LMN"));
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    std::shared_ptr<RecordingLinkOpener> links = std::make_shared<RecordingLinkOpener>();
    std::shared_ptr<PhotoBrowserFake> photoBrowser = std::make_shared<PhotoBrowserFake>();
    FileDropFake fileDrops;
    // Decodes at once, so an import has ended when the tap that started it returns.
    std::shared_ptr<platform::services::BackgroundWork> work =
        std::make_shared<platform::services::InlineWork>();
    std::unique_ptr<lumeno::Lumeno> app;
};
