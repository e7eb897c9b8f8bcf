#pragma once

#include "lumeno/Lumeno.h"
#include "lumeno/view/MainView.h"
#include "platform/display/Stage.h"
#include "platform/motion/ManualClock.h"
#include "support/RecordingAnalyticsClient.h"
#include "support/RecordingLinkOpener.h"

#include <QTemporaryDir>
#include <memory>

// The real application on a headless stage with a manual clock and recording services.
struct AppHarness {
    explicit AppHarness(int width = 1024, int height = 768, double dotsPerInch = 160, QString folder = {})
        : settingsFolder(folder.isEmpty() ? ownFolder.path() : folder) {
        stage->setDotsPerInch(dotsPerInch);
        stage->resize(width, height);
        app = std::make_unique<lumeno::Lumeno>(*stage, services());
    }

    lumeno::Services services() {
        lumeno::Services services;
        services.analytics = analytics;
        services.links = links;
        services.settingsFolder = settingsFolder;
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
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    std::shared_ptr<RecordingLinkOpener> links = std::make_shared<RecordingLinkOpener>();
    std::unique_ptr<lumeno::Lumeno> app;
};
