#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>

// Pictures of the stage for a person to look at, kept in the build tree's screenshots/ folder,
// and the checks that make a shot fail when what it shows is broken.
namespace screenshot {

inline QString folder() {
    return QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/screenshots/");
}

// A picture of one value everywhere (clear, or one flat colour) shows nothing of what was meant
// to be drawn.
inline testing::AssertionResult showsSomething(const QImage& picture) {
    if (picture.isNull())
        return testing::AssertionFailure() << "nothing rendered";
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [first](QRgb pixel) { return pixel != first; }))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "every pixel of the " << image.width() << " x " << image.height()
                                       << " picture is " << std::hex << first;
}

// The two pictures agree on every pixel outside the box.
inline testing::AssertionResult sameOutside(const QImage& a, const QImage& b, const QRect& box) {
    if (a.size() != b.size())
        return testing::AssertionFailure() << "the pictures differ in size";
    int differing = 0;
    QPoint firstDifference;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!box.contains(x, y) && a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                firstDifference = {x, y};
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << differing << " pixels differ outside (" << box.x() << ", " << box.y() << ") " << box.width()
           << " x " << box.height() << ", the first at (" << firstDifference.x() << ", "
           << firstDifference.y() << ")";
}

// Saves the picture as screenshots/<name>.png; fails, saying why, when it shows nothing, the
// folder cannot be made or the file cannot be written.
inline testing::AssertionResult save(const QImage& picture, const QString& name) {
    if (const testing::AssertionResult shown = showsSomething(picture); !shown)
        return testing::AssertionFailure() << name.toStdString() << ": " << shown.message();
    if (!QDir().mkpath(folder()))
        return testing::AssertionFailure() << "cannot make " << folder().toStdString();
    if (!picture.save(folder() + name + ".png"))
        return testing::AssertionFailure() << "cannot write " << name.toStdString();
    return testing::AssertionSuccess();
}

// The stage as the user sees it, saved as screenshots/<name>.png.
inline testing::AssertionResult save(const platform::display::Stage& stage, const QString& name) {
    return save(platform::host::OffscreenRenderer::render(stage), name);
}

// Hiding the object changes the stage's picture, and only inside the box (a pixel wider on each
// side for anti-aliasing): the object draws something, and nothing of it spills out of the box.
inline testing::AssertionResult drawsOnlyInside(const platform::display::Stage& stage,
                                                platform::display::DisplayObject& object, const QRectF& box) {
    const QImage shown = platform::host::OffscreenRenderer::render(stage);
    const bool visible = object.isVisible();
    object.setVisible(false);
    const QImage hidden = platform::host::OffscreenRenderer::render(stage);
    object.setVisible(visible);
    if (shown == hidden)
        return testing::AssertionFailure() << "the object draws nothing";
    return sameOutside(shown, hidden, box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

} // namespace screenshot
