/*
 * Walks the whole display tree after each view of the application is shown, gathers the texts that
 * can appear, and checks their size, their fit and their distance from each other. The fixture's
 * list of views is a script: entries run in order, each show assumes the previous close has run,
 * and the photo added by the second is kept for the rest. The walk carries transform, scale, clip
 * and panel downwards, so each text arrives with all that the checks need. A second suite saves
 * pictures of the same views.
 */
#include "kit/dialogs/DialogManager.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/photos/BusyIndicator.h"
#include "lumeno/photos/OkMessage.h"
#include "lumeno/photos/PhotoExport.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/AbstractView.h"
#include "lumeno/view/ToolTable.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "lumeno/view/events/ToolsMenuEvent.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "support/Screenshot.h"

#include <QRegularExpression>
#include <QTransform>
#include <functional>
#include <string>
#include <vector>

// Every text on screen stays readable in a small window: its font at least 11 stage pixels
// high, all of it inside its own box, and the box inside the panel that holds it.
namespace workspace {
namespace {

using ::dialogs::DialogManager;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::StateButton;
using platform::display::TextField;

// Windows whose view scale falls below 0.8 at device pixel ratio 1 (96 dpi), and the same
// windows at ratio 2 (192 dpi, twice the stage pixels), where it does not.
struct SmallScreen {
    const char* name;
    int width;
    int height;
    double dpi;
};

void PrintTo(const SmallScreen& screen, std::ostream* os) {
    *os << screen.name;
}

constexpr SmallScreen SMALL_SCREENS[] = {{"phone_480x800", 480, 800, 96},
                                         {"window_1000x700", 1000, 700, 96},
                                         {"phone_480x800_ratio_2", 960, 1600, 192},
                                         {"window_1000x700_ratio_2", 2000, 1400, 192}};

// A text on screen: the field, its screen scale, where its lines are drawn on the stage, the part of the
// stage the clips above it let it show in, and the panel it belongs to (none when no view above it has a
// background).
struct ShownText {
    // Points into the live display tree, so it has to be used before the view that holds the field
    // is closed.
    const TextField* field;
    double screenScale;
    QRectF ink;
    QRectF shownIn;
    QRectF panel;
};

// What a node inherits from its ancestors. It is passed by value, so whatever one child changes
// does not reach its siblings.
struct Walk {
    QTransform toStage;
    double scale = 1;
    QRectF clip;
    QRectF panel;
};

// Gives the stage rectangle of a view's visible child named "bg", or an empty one, which tells the
// caller to keep the panel found further up. The transform passed in must already include the
// object's own.
QRectF backgroundOf(const DisplayObject& object, const QTransform& toStage) {
    if (!dynamic_cast<const lumeno::view::AbstractView*>(&object))
        return {};
    const std::shared_ptr<DisplayObject> bg = static_cast<const Container&>(object).getChildByName("bg");
    if (!bg || !bg->isVisible())
        return {};
    return (bg->transform() * toStage).mapRect(bg->contentBounds());
}

// Where the lines are drawn in the field's frame: the text's own size, placed inside the box's
// margins by the alignment. Boxes may overlap where their texts do not (a short value in a
// wide input field).
QRectF inkOf(const TextField& field) {
    const QRectF inside = field.contentBounds().adjusted(TextField::GUTTER, TextField::GUTTER,
                                                         -TextField::GUTTER, -TextField::GUTTER);
    // A text 40 wide in a box 100 wide starts at 30 when centred, at 60 less the gutter when
    // aligned right, and at the gutter otherwise.
    const double width = field.textWidth();
    double left = inside.left();
    if (field.alignment() & Qt::AlignHCenter)
        left = inside.center().x() - width / 2;
    else if (field.alignment() & Qt::AlignRight)
        left = inside.right() - width;
    return QRectF(left, inside.top(), width, field.textHeight());
}

// Depth-first walk that adds every text that may be drawn under the object, parents before
// children. Texts lying wholly outside their clip are still added; the checks deal with them.
void collect(const DisplayObject& object, Walk walk, std::vector<ShownText>& texts) {
    // Hiding a node hides its whole subtree, and a mask shapes another object without being drawn
    // itself.
    if (!object.isVisible() || object.alpha() <= 0 || object.isMask())
        return;
    // Qt applies the left factor first, so this maps local to parent and then to stage. It has to
    // be updated before the clip and background below are mapped with it.
    walk.toStage = object.transform() * walk.toStage;
    // The vertical scale decides how high letters appear; the absolute value keeps a mirrored view
    // from giving a negative height.
    walk.scale *= std::abs(object.scaleY());
    if (object.clipRect())
        walk.clip &= walk.toStage.mapRect(*object.clipRect());
    // The mask's bounds are already asked for in stage coordinates, so unlike the clip rectangle
    // they are not mapped.
    if (object.mask())
        walk.clip &= object.mask()->bounds(nullptr);
    // The nearest background wins: a view with its own replaces the outer panel for everything
    // below it.
    if (const QRectF bg = backgroundOf(object, walk.toStage); !bg.isEmpty())
        walk.panel = bg;
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        if (!field->text().trimmed().isEmpty())
            texts.push_back({field, walk.scale, walk.toStage.mapRect(inkOf(*field)), walk.clip, walk.panel});
        return;
    }
    // A button holds several states, but only the one now shown is walked; texts of the others
    // would be reported as overlapping.
    if (const auto* button = dynamic_cast<const StateButton*>(&object)) {
        if (const std::shared_ptr<DisplayObject>& state = button->shownState())
            collect(*state, walk, texts);
        return;
    }
    if (const auto* container = dynamic_cast<const Container*>(&object))
        for (const auto& child : container->children())
            collect(*child, walk, texts);
}

std::string describe(const ShownText& text) {
    return QStringLiteral("\"%1\"").arg(text.field->text()).toStdString();
}

// Tests the drawn height, then the fit in the box, then the place in the panel, and reports the
// first that fails.
testing::AssertionResult readable(const ShownText& text) {
    // A 16-pixel font in a view at scale 0.75 is drawn 12 pixels high. The small allowance keeps
    // rounding in the product from failing a text exactly at the minimum.
    const double glyph = text.field->pixelSize() * text.screenScale;
    if (glyph < TextField::MINIMUM_SCREEN_PIXELS - 1e-6)
        return testing::AssertionFailure() << describe(text) << " is drawn " << glyph << " pixels high";
    const QRectF box = text.field->contentBounds();
    // Measured in the field's own units, where scale plays no part. A text 100.2 wide needs 101
    // plus a gutter on both sides, and half a unit of excess is tolerated.
    const double needWidth = std::ceil(text.field->textWidth()) + 2 * TextField::GUTTER;
    const double needHeight = std::ceil(text.field->textHeight()) + 2 * TextField::GUTTER;
    if (needWidth > box.width() + 0.5 || needHeight > box.height() + 0.5)
        return testing::AssertionFailure() << describe(text) << " needs " << needWidth << " x " << needHeight
                                           << " in a box of " << box.width() << " x " << box.height();
    // Only the part left by the clips is judged. A text scrolled or slid out of sight passes, as
    // does one without a panel.
    const QRectF shown = text.ink & text.shownIn;
    if (shown.isEmpty() || text.panel.isEmpty())
        return testing::AssertionSuccess();
    // Allows one stage pixel on each side, so rounding at the panel's edge is not taken for text
    // running out.
    if (!text.panel.adjusted(-1, -1, 1, 1).contains(shown))
        return testing::AssertionFailure()
               << describe(text) << " shows at (" << shown.x() << ", " << shown.y() << ") " << shown.width()
               << " x " << shown.height() << ", outside its panel at (" << text.panel.x() << ", "
               << text.panel.y() << ") " << text.panel.width() << " x " << text.panel.height();
    return testing::AssertionSuccess();
}

// Two texts of one panel whose lines overlap by more than a pixel each way are drawn over each
// other.
testing::AssertionResult apart(const ShownText& a, const ShownText& b) {
    // An overlap of 5 x 0.8 passes and one of 5 x 1.5 fails. Texts without a panel share the same
    // empty rectangle, so they are compared with each other too.
    const QRectF overlap = (a.ink & a.shownIn) & (b.ink & b.shownIn);
    // A panel may lie over another one's texts, as a dialog does over the menus.
    if (a.panel != b.panel || overlap.width() <= 1 || overlap.height() <= 1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << describe(a) << " and " << describe(b) << " overlap by " << overlap.width() << " x "
           << overlap.height() << " at (" << overlap.x() << ", " << overlap.y() << ")";
}

// The real application in a small window, shown one view after another: the welcome card, the
// menus, the dropdown, every tool, a comparison, the save dialog, the messages, the busy notice
// and the review prompt.
class SmallScreenText : public testing::TestWithParam<SmallScreen> {
protected:
    SmallScreenText() : h(GetParam().width, GetParam().height, GetParam().dpi) {}

    struct View {
        std::string name;
        std::function<void()> show;
        std::function<void()> close;
    };

    // The closures capture the fixture, so they may run only while it lives. Callers run show,
    // look, then close, in list order; skipping a close would leave its view under the next one.
    std::vector<View> views() {
        std::vector<View> all;
        auto closeDialogs = [this] {
            DialogManager::removeDialogs();
            h.clock.advance(700);
        };
        auto nothing = [] {};
        all.push_back({"welcome", [this] { h.clock.advance(2000); }, nothing});
        all.push_back({"menus",
                       [this] {
                           // This photo stays for the rest of the list: tools do not open without
                           // one.
                           h.model().addBitmap(landscape(1020, 680));
                           h.clock.advance(1700);
                       },
                       nothing});
        all.push_back(
            {"dropdown",
             [this] {
                 h.tap(centreOf(*h.mainView().toolsMenu()->button(lumeno::data::ToolTypes::ADV_EFFECTS)));
                 h.clock.advance(700);
             },
             [this] {
                 h.mainView().toolsMenu()->showDropdown(false);
                 h.clock.advance(700);
             }});
        for (const lumeno::view::ToolRow& row : lumeno::view::ToolTable::rows()) {
            // Copied so that each closure keeps its own id after the loop has moved on.
            const std::string id = row.id;
            all.push_back({id,
                           [this, id] {
                               h.mainView().toolsMenu()->dispatchEvent(lumeno::view::events::ToolsMenuEvent(
                                   lumeno::view::events::ToolsMenuEvent::TOOL_CHANGED, id));
                               h.clock.advance(700);
                           },
                           [this] {
                               h.stage->pressKey(Qt::Key_Escape);
                               h.clock.advance(1000);
                           }});
        }
        const QPointF middle(GetParam().width / 2.0, GetParam().height / 2.0);
        all.push_back({"compare",
                       [this, middle] {
                           // Press and hold: the pointer stays down while the view is examined,
                           // and close lets it go.
                           h.stage->movePointer(middle);
                           h.stage->pressPointer(middle);
                           h.clock.advance(450);
                       },
                       [this, middle] {
                           h.stage->releasePointer(middle);
                           h.clock.advance(100);
                       }});
        all.push_back({"save",
                       [this] {
                           h.mainView().saveMenu()->dispatchEvent(lumeno::view::events::SaveMenuEvent(
                               lumeno::view::events::SaveMenuEvent::SAVE_CLICKED));
                           h.clock.advance(700);
                       },
                       closeDialogs});
        using lumeno::photos::PhotoExport;
        using lumeno::photos::PhotoImport;
        // The closure holds its own copy of these bytes, so the pointer handed to show stays valid
        // during the call, long after this function has returned.
        const QByteArray noted =
            (QString::fromUtf8(PhotoExport::SAVED_MESSAGE) + '\n' + PhotoExport::ORIGINAL_MISSING_NOTE)
                .toUtf8();
        all.push_back({"saved-message",
                       [this, noted] {
                           lumeno::photos::OkMessage::show(noted.constData(),
                                                           PhotoExport::NOTED_MESSAGE_WIDTH);
                           h.clock.advance(100);
                       },
                       closeDialogs});
        all.push_back({"error-message",
                       [this] {
                           lumeno::photos::OkMessage::show(PhotoImport::ERROR_MESSAGE,
                                                           PhotoImport::ERROR_WIDTH,
                                                           PhotoImport::ERROR_HEIGHT);
                           h.clock.advance(100);
                       },
                       closeDialogs});
        all.push_back({"busy",
                       [this] {
                           auto busy = std::make_shared<lumeno::photos::BusyIndicator>();
                           DialogManager::showDialog(busy, true);
                           busy->reveal();
                           h.clock.advance(100);
                       },
                       closeDialogs});
        all.push_back({"review",
                       [this] {
                           DialogManager::showDialog<lumeno::dialogs::ReviewDialog>();
                           h.clock.advance(100);
                       },
                       closeDialogs});
        return all;
    }

    std::vector<ShownText> shownTexts() {
        std::vector<ShownText> texts;
        const QRectF window(0, 0, h.stage->stageWidth(), h.stage->stageHeight());
        // Starts with the whole window as the clip, so a text parked beyond an edge has no visible
        // part and passes the checks.
        collect(*h.stage, Walk{QTransform(), 1, window, {}}, texts);
        return texts;
    }

    AppHarness h;
};

TEST_P(SmallScreenText, EveryTextIsReadableAndInsideItsPanel) {
    for (const View& view : views()) {
        SCOPED_TRACE(view.name);
        view.show();
        const std::vector<ShownText> texts = shownTexts();
        // Without this a view that failed to appear would pass with nothing to check. Being an
        // EXPECT, it also lets the loop go on to close the view.
        EXPECT_FALSE(texts.empty());
        for (const ShownText& text : texts)
            EXPECT_TRUE(readable(text));
        // Starting at i + 1 compares each pair once and no text with itself.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_TRUE(apart(texts[i], texts[j]));
        view.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenText, testing::ValuesIn(SMALL_SCREENS),
                         [](const testing::TestParamInfo<SmallScreen>& info) { return info.param.name; });

// The same views to look at, at device pixel ratio 1.
class SmallScreenTextScreenshots : public SmallScreenText {};

TEST_P(SmallScreenTextScreenshots, OfEveryView) {
    for (const View& view : views()) {
        view.show();
        // Gives names such as small-text-phone_480x800-welcome. Both parts are filled in by one
        // call, so a percent sign in the first cannot be taken for a placeholder.
        QString name = QString("small-text-%1-%2").arg(GetParam().name, QString::fromStdString(view.name));
        // Tool ids become part of the name, so each run of other characters turns into a single
        // dash.
        name.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "-");
        EXPECT_TRUE(screenshot::save(*h.stage, name));
        view.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTextScreenshots,
                         testing::ValuesIn(SMALL_SCREENS, SMALL_SCREENS + 2),
                         [](const testing::TestParamInfo<SmallScreen>& info) { return info.param.name; });

} // namespace
} // namespace workspace
