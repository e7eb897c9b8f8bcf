#include "lumeno/data/ToolTypes.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/host/HostWindow.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/ClassName.h"
#include "support/Screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <cmath>
#include <sstream>

// The real window on high-density screens at device pixel ratio 2: a laptop's 2560 × 1600 and a
// Linux phone's 720 × 1440, held upright. What the window shows is kept in screenshots/ to look
// at; it must be the stage drawn at its physical resolution, and no text or button may be cut.
namespace workspace {
namespace {

using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::ScrollPane;
using platform::display::StateButton;
using platform::display::TextField;

struct DenseScreen {
    const char* label;
    const char* name;
    int width; // physical pixels
    int height;
    double dpi; // physical pixels per inch, which the offscreen platform cannot report
};

void PrintTo(const DenseScreen& screen, std::ostream* os) {
    *os << screen.name;
}

constexpr double RATIO = 2;
constexpr DenseScreen DENSE_SCREENS[] = {{"Laptop", "hidpi-laptop-2560x1600", 2560, 1600, 227},
                                         {"Phone", "hidpi-phone-720x1440", 720, 1440, 282}};

// Where a text or a button is cut off: by the edge of the stage, by a clipping ancestor, or, for
// a text, by its own box. A scrolling row is let be: what it cuts off scrolls into view.
class CutFinder {
public:
    explicit CutFinder(const platform::display::Stage& stage)
        : stage_(0, 0, stage.stageWidth(), stage.stageHeight()) {
        visit(stage, stage_);
    }
    const std::vector<std::string>& cuts() const { return cuts_; }

private:
    static constexpr double SLACK = 1; // a pixel of anti-aliasing

    void visit(const Container& container, QRectF room) {
        for (const auto& child : container.children()) {
            if (!child->isVisible() || child->alpha() <= 0)
                continue;
            check(*child, room);
            if (dynamic_cast<const ScrollPane*>(child.get()))
                continue;
            QRectF inner = room;
            if (child->clipRect())
                inner &= child->globalTransform().mapRect(*child->clipRect());
            if (const auto* inside = dynamic_cast<const Container*>(child.get()))
                visit(*inside, inner);
        }
    }

    void check(const DisplayObject& object, const QRectF& room) {
        const auto* text = dynamic_cast<const TextField*>(&object);
        if (!text && !dynamic_cast<const StateButton*>(&object))
            return;
        if (text && text->text().isEmpty())
            return;
        const QRectF shown = object.bounds(nullptr);
        // Wholly outside is not shown at all, as a menu slid away is.
        if (shown.intersects(room) && !room.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(shown))
            report(object, "lies outside", shown, room);
        if (text) {
            const QRectF box = text->contentBounds();
            const double roomX = box.width() - 2 * TextField::GUTTER + SLACK;
            const double roomY = box.height() - 2 * TextField::GUTTER + SLACK;
            if (text->textWidth() > roomX || text->textHeight() > roomY)
                report(object, "overflows its box", QRectF(0, 0, text->textWidth(), text->textHeight()), box);
        }
    }

    void report(const DisplayObject& object, const char* how, const QRectF& shown, const QRectF& room) {
        std::ostringstream line;
        line << shortClassName(object);
        if (const auto* text = dynamic_cast<const TextField*>(&object))
            line << " \"" << text->text().toStdString() << "\"";
        else if (!object.name().empty())
            line << " " << object.name();
        line << " " << how << ": (" << shown.x() << ", " << shown.y() << ") " << shown.width() << " x "
             << shown.height() << " in (" << room.x() << ", " << room.y() << ") " << room.width() << " x "
             << room.height();
        cuts_.push_back(line.str());
    }

    QRectF stage_;
    std::vector<std::string> cuts_;
};

testing::AssertionResult nothingCut(const platform::display::Stage& stage) {
    const CutFinder finder(stage);
    if (finder.cuts().empty())
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    for (const std::string& cut : finder.cuts())
        failure << "\n  " << cut;
    return failure;
}

// How many channel values of the two same-sized pictures differ by more than a rounding.
int differingPixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            const int most =
                std::max({std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                          std::abs(qBlue(l[x]) - qBlue(r[x]))});
            differing += most > 8;
        }
    }
    return differing;
}

class HiDpiScreenshots : public testing::TestWithParam<DenseScreen> {
protected:
    HiDpiScreenshots() : h(GetParam().width, GetParam().height, GetParam().dpi) {}

    void SetUp() override {
        if (window.devicePixelRatioF() != RATIO)
            GTEST_SKIP() << "runs at device pixel ratio 2 (QT_SCALE_FACTOR=2)";
        window.resize(static_cast<int>(GetParam().width / RATIO),
                      static_cast<int>(GetParam().height / RATIO));
        window.show();
        QCoreApplication::processEvents();
        // The window measured the offscreen screen; the stage keeps the dense screen's figure.
        h.stage->setDotsPerInch(GetParam().dpi);
        ASSERT_EQ(h.stage->stageWidth(), GetParam().width);
        ASSERT_EQ(h.stage->stageHeight(), GetParam().height);
    }

    // The window's own picture, saved, after checking it is the stage at its physical size.
    void shoot(const char* what) {
        SCOPED_TRACE(what);
        const QImage shown = window.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(GetParam().width, GetParam().height));
        const QImage physical = platform::host::OffscreenRenderer::render(*h.stage);
        // A blurred enlargement differs along every edge of the art and the text.
        EXPECT_LE(differingPixels(shown, physical), shown.width() * shown.height() / 1000)
            << "the window is not the stage drawn pixel for pixel";
        EXPECT_TRUE(screenshot::save(shown, QString(GetParam().name) + "-" + what));
        EXPECT_TRUE(nothingCut(*h.stage));
    }

    AppHarness h;
    platform::host::HostWindow window{h.stage};
};

TEST_P(HiDpiScreenshots, OfTheWorkspaceAndATool) {
    h.clock.advance(2000);
    shoot("welcome");

    h.model().addBitmap(landscape(1600, 1000));
    h.clock.advance(1000 + 700);
    shoot("photo");

    lumeno::view::ToolsMenu& menu = *h.mainView().toolsMenu();
    h.tap(centreOf(*menu.button(lumeno::data::ToolTypes::ADV_EFFECTS)));
    h.clock.advance(700);
    shoot("dropdown");
    menu.showDropdown(false);
    h.clock.advance(700);

    h.tap(centreOf(*menu.button(lumeno::data::ToolTypes::BRIGHTNESS)));
    h.clock.advance(700);
    ASSERT_TRUE(h.mainView().currentTool());
    shoot("brightness");
}

INSTANTIATE_TEST_SUITE_P(Screens, HiDpiScreenshots, testing::ValuesIn(DENSE_SCREENS),
                         [](const testing::TestParamInfo<DenseScreen>& info) { return info.param.label; });

} // namespace
} // namespace workspace
