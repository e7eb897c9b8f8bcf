#pragma once

#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// Pictures of the stage for a person to look at, kept in the build tree's screenshots/ folder.
namespace screenshot {

inline QString folder() {
    return QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/screenshots/");
}

// Renders the stage as the user sees it into screenshots/<name>.png; fails, saying why, when the
// folder cannot be made, nothing is rendered or the file cannot be written.
inline testing::AssertionResult save(const platform::display::Stage& stage, const QString& name) {
    if (!QDir().mkpath(folder()))
        return testing::AssertionFailure() << "cannot make " << folder().toStdString();
    const QImage image = platform::host::OffscreenRenderer::render(stage);
    if (image.isNull())
        return testing::AssertionFailure() << "nothing rendered for " << name.toStdString();
    if (!image.save(folder() + name + ".png"))
        return testing::AssertionFailure() << "cannot write " << name.toStdString();
    return testing::AssertionSuccess();
}

} // namespace screenshot
