#pragma once

#include "support/AppHarness.h"
#include "support/Screenshot.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace screenshot {

struct Screen {
    const char* label;
    const char* name;
    int width;
    int height;
    double dpi;
};

inline void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

// A desktop window and a narrow phone screen: the two layouts a person should look at.
inline constexpr Screen SCREENS[] = {{"Desktop", "desktop-1280x800", 1280, 800, 96},
                                     {"Phone", "phone-480x800", 480, 800, 160}};

inline std::string screenLabel(const testing::TestParamInfo<Screen>& info) {
    return info.param.label;
}

// The real application on each screen; its shots are named after the screen.
class OnEachScreen : public testing::TestWithParam<Screen> {
protected:
    OnEachScreen() : h(GetParam().width, GetParam().height, GetParam().dpi) {}

    // The stage as the user sees it, saved under the screen's name and what it shows.
    QImage shoot(const char* what) {
        const QImage picture = platform::host::OffscreenRenderer::render(*h.stage);
        EXPECT_TRUE(save(picture, QString(GetParam().name) + "-" + what));
        return picture;
    }

    AppHarness h;
};

} // namespace screenshot
