/*
 * Renders controls on an offscreen stage, saves the pictures and judges their pixels. In
 * ControlGallery, show puts a control into a scaled holder and parks the pointer, the test brings
 * about a state, and shoot renders, crops and saves. The shoot method also stores the crop's
 * corner, which inShot needs to turn stage bounds into picture coordinates, so the order is show,
 * shoot, inShot. SimpleDialogGallery renders the whole application stage instead and compares the
 * dialog's bounds as well.
 */
#include "kit/components/Checkbox.h"
#include "kit/components/Image.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/components/Slider.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/view/WorkspaceFixture.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/host/OffscreenRenderer.h"
#include "platform/motion/ManualClock.h"
#include "support/Screenshot.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

// Renders every control in each of its states, driven through the real stage where a state needs
// input, on a charcoal backdrop at view scales 1 and 1.5, into the build tree's gallery/ folder,
// to look at. The checks hold whatever the art: every shot shows something, the states of a
// control look different, the slider's knob shows at every position, and nothing is drawn
// outside a control's face or box.
namespace {

using components::Checkbox;
using components::Image;
using dialogs::DialogManager;
using lumeno::components::LabelButton;
using lumeno::components::Slider;
using lumeno::dialogs::SimpleDialog;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::host::OffscreenRenderer;

// The macro must expand to a string literal, because it is joined to the literal beside it.
const QString GALLERY_FOLDER = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/gallery/");
constexpr std::uint32_t BACKDROP = 0x26272B;
// Serves both as the holder's offset from the stage corner and as the margin kept around it in a
// shot. As the two are equal, the crop of a control whose bounds start at 0 begins at the stage
// corner and not outside the stage.
constexpr int BORDER = 16;
constexpr double VIEW_SCALES[] = {1, 1.5};

QString fileName(const QString& name, double scale) {
    return "controls-" + name + (scale == 1 ? QString() : "@" + QString::number(scale)) + ".png";
}

// The mask drops the alpha byte, so 0xFF26272B compares equal to the backdrop. Alpha is tested
// separately because a transparent pixel may carry the same colour bits.
bool isBackdrop(QRgb pixel) {
    return (pixel & 0xFFFFFF) == BACKDROP && qAlpha(pixel) == 255;
}

// Whether every pixel outside the area shows the backdrop.
bool onlyBackdropOutside(const QImage& image, const QRect& area) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!area.contains(x, y) && !isBackdrop(image.pixel(x, y)))
                return false;
        }
    }
    return true;
}

// The columns, within the area, of the near-white pixels: the slider's knob is the only white
// thing on its track.
std::optional<std::pair<int, int>> whiteColumns(const QImage& image, const QRect& area) {
    // Stays empty when no pixel qualifies, which keeps a missing knob apart from a knob at column
    // 0.
    std::optional<std::pair<int, int>> span;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // QImage::pixel needs coordinates inside the image, so the area must lie within it.
            // The track's box, one pixel wider on each side, does so because a shot keeps BORDER
            // pixels around the control.
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) < 235 || qGreen(pixel) < 235 || qBlue(pixel) < 235)
                continue;
            // The first white pixel opens the span with both ends at x. Later pixels widen it,
            // since a lower row may reach further left or right.
            if (!span)
                span = {x, x};
            span->first = std::min(span->first, x);
            span->second = std::max(span->second, x);
        }
    }
    return span;
}

// One control alone on a stage, at the view scale, as a dialog would hold it.
class ControlGallery : public testing::Test {
protected:
    ControlGallery() {
        // Leaves room for the larger scale: a slider 270 wide takes 405 pixels at 1.5, far from
        // the corner at (1199, 599) where show parks the pointer.
        stage->resize(1200, 600);
        stage->setBackgroundColor(BACKDROP);
    }
    // Stands here and not in the constructor because a fatal assertion can't be used in a
    // constructor. If it fails, GoogleTest skips the test body.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(GALLERY_FOLDER)); }

    void show(std::shared_ptr<DisplayObject> control, double scale) {
        // The pointer stays where the last shot left it, so it goes to the far corner first.
        // Otherwise the next control could appear already hovered.
        const QPointF away(stage->stageWidth() - 1, stage->stageHeight() - 1);
        stage->movePointer(away);
        // The button's Down state and the slider drag end with the pointer pressed. It is let go
        // away from the control, so the next one starts with a raised pointer.
        if (stage->isPointerDown())
            stage->releasePointer(away);
        stage->removeAllChildren();
        holder = std::make_shared<Container>();
        // The scale sits on the holder, so the control keeps the width the test gave it and only
        // its bounds on the stage grow.
        holder->setScale(scale);
        holder->setPosition(BORDER, BORDER);
        holder->addChild(std::move(control));
        stage->addChild(holder);
    }

    // The stage around the control, saved under the name.
    QImage shoot(const QString& name, double scale) {
        // Bounds are rounded outwards to whole pixels before the border is added. With bounds from
        // 0 to 90, a control at scale 1.5 spans stage x 16 to 151, and the crop runs from 0 to
        // 167.
        const QRect area = holder->bounds(nullptr).toAlignedRect().adjusted(-BORDER, -BORDER, BORDER, BORDER);
        origin = area.topLeft();
        const QImage image = OffscreenRenderer::render(*stage).copy(area);
        // These checks don't stop the test, so the picture is still saved when it looks empty and
        // the caller gets an image either way.
        EXPECT_TRUE(screenshot::showsSomething(image)) << name.toStdString();
        EXPECT_TRUE(image.save(GALLERY_FOLDER + fileName(name, scale))) << name.toStdString();
        return image;
    }

    // Where an object lies in the last shot, a pixel wider on each side for anti-aliasing.
    QRect inShot(const DisplayObject& object) const {
        // Relies on the origin of the latest shoot, so it must be called after the shot and before
        // the control is moved or replaced.
        return object.bounds(nullptr).toAlignedRect().translated(-origin).adjusted(-1, -1, 1, 1);
    }

    void tap(QPointF point) {
        stage->movePointer(point);
        stage->pressPointer(point);
        stage->releasePointer(point);
    }

    // Declared above the stage, which is built with it and is destroyed before it.
    platform::motion::ManualClock clock;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(clock);
    // Null until the first show and replaced by each later one, so shoot needs a show before it.
    std::shared_ptr<Container> holder;
    // The top left corner of the last crop, in stage coordinates.
    QPoint origin;
};

TEST_F(ControlGallery, LabelButtonLooksDifferentInEachStateAndKeepsItsLabelOnTheFace) {
    struct Label {
        const char* name;
        const char* text;
        double width;
    };
    const Label labels[] = {{"short", "Ok", 90}, {"long", "No Thanks", 90}, {"wide", "Choose Another", 150}};
    enum class State { Enabled, Over, Down, Disabled, DisabledUnderThePointer };
    const std::pair<State, const char*> states[] = {{State::Enabled, "enabled"},
                                                    {State::Over, "over"},
                                                    {State::Down, "down"},
                                                    {State::Disabled, "disabled"},
                                                    {State::DisabledUnderThePointer, "disabled-hovered"}};
    for (double scale : VIEW_SCALES) {
        for (const Label& label : labels) {
            std::map<State, QImage> looks;
            for (const auto& [state, stateName] : states) {
                const QString name = QStringLiteral("LabelButton-%1-%2").arg(label.name, stateName);
                SCOPED_TRACE(fileName(name, scale).toStdString());
                auto button = std::make_shared<LabelButton>(QString::fromLatin1(label.text));
                button->setWidth(label.width);
                show(button, scale);
                // Over and Down stay enabled, as the pointer brings them about. Only the two
                // disabled states switch the button off.
                button->setEnabled(state != State::Disabled && state != State::DisabledUnderThePointer);
                const QPointF centre = button->button()->bounds(nullptr).center();
                // The pointer goes over the face for Over, Down and DisabledUnderThePointer, and
                // only Down presses as well.
                if (state != State::Enabled && state != State::Disabled)
                    stage->movePointer(centre);
                if (state == State::Down)
                    stage->pressPointer(centre);
                looks[state] = shoot(name, scale);
                // The limit is the face, not the whole control, so a label too long for it would
                // leave pixels outside and fail here.
                EXPECT_TRUE(onlyBackdropOutside(looks[state], inShot(*button->button())));
            }
            // Compares each pair of states once. Five states make ten pairs, of which nine must
            // differ and one must match.
            for (auto a = looks.begin(); a != looks.end(); ++a) {
                for (auto b = std::next(a); b != looks.end(); ++b) {
                    // The map is sorted by the order of the enum, so Disabled comes before
                    // DisabledUnderThePointer and the reverse order needs no test.
                    if (a->first == State::Disabled && b->first == State::DisabledUnderThePointer)
                        EXPECT_EQ(a->second, b->second) << label.name << ": a disabled button lit up";
                    else
                        EXPECT_NE(a->second, b->second) << label.name << ": two states look alike";
                }
            }
        }
    }
}

// The knob covers the end of the fill and stays on the track, at either end too.
void expectKnobAt(const QImage& shot, const QRect& track, double position) {
    const auto knob = whiteColumns(shot, track);
    // Leaves the helper when no white was found, as the lines below read through the optional.
    ASSERT_TRUE(knob) << "no knob at " << position;
    EXPECT_GE(knob->first, track.left());
    EXPECT_LE(knob->second, track.right());
    // The track from inShot is one pixel wider on each side, which the 1 and the 2 take back. A
    // track 200 wide at x 16 arrives as left 15 and width 202, so position 0.25 gives 15 + 1 +
    // 0.25 × 200 = 66.
    const double fillEnd = track.left() + 1 + position * (track.width() - 2);
    // At either end the knob stays on the track, so its centre may lie about half a knob from the
    // fill's end. White columns 20 to 40 have their centre at 30 and may be up to 12 pixels off.
    const double centre = (knob->first + knob->second) / 2.0;
    // Its near-white core is a little narrower than the knob drawn.
    EXPECT_LE(std::abs(centre - fillEnd), (knob->second - knob->first) / 2.0 + 2) << position;
}

TEST_F(ControlGallery, SliderShowsItsKnobAtEveryPositionAndWhileDragged) {
    for (double scale : VIEW_SCALES) {
        for (bool labelled : {false, true}) {
            for (double position : {0.0, 0.25, 0.5, 1.0}) {
                const QString name =
                    QStringLiteral("Slider-%1%2").arg(position).arg(labelled ? "-labels" : "");
                SCOPED_TRACE(fileName(name, scale).toStdString());
                auto slider = std::make_shared<Slider>(position);
                slider->setWidth(270);
                if (labelled) {
                    slider->setLabelLeft(QStringLiteral("Blur"));
                    slider->setLabelRight(QStringLiteral("Sharpness"));
                }
                show(slider, scale);
                const QImage shot = shoot(name, scale);
                // White is looked for only within the track's box, so a label outside it can't
                // pass for the knob.
                expectKnobAt(shot, inShot(*slider->track()), position);
            }
        }

        SCOPED_TRACE(scale);
        auto slider = std::make_shared<Slider>(0.5);
        slider->setWidth(270);
        slider->setLabelLeft(QStringLiteral("Brightness"));
        show(slider, scale);
        const QRectF track = slider->track()->bounds(nullptr);
        stage->movePointer(track.center());
        stage->pressPointer(track.center());
        // The slider reads the pointer when the clock ticks, so the press and the move each get a
        // tick. Without the second one the shot would show the knob where it was before the move.
        clock.advanceTicks(1);
        stage->movePointer({track.left() + 0.8 * track.width(), track.center().y()});
        clock.advanceTicks(1);
        ASSERT_TRUE(slider->isDragging());
        const QImage shot = shoot("Slider-dragging", scale);
        // The position is asked of the slider instead of being taken as 0.8, so the check ties the
        // drawn knob to the value the slider reports.
        expectKnobAt(shot, inShot(*slider->track()), slider->sliderPosition());
    }
}

TEST_F(ControlGallery, CheckboxLooksCheckedOnceTapped) {
    for (double scale : VIEW_SCALES) {
        for (bool labelled : {true, false}) {
            std::map<bool, QImage> looks;
            for (bool checked : {false, true}) {
                const QString name =
                    QStringLiteral("Checkbox-%1%2")
                        .arg(checked ? "checked" : "unchecked", labelled ? "" : "-unlabelled");
                SCOPED_TRACE(fileName(name, scale).toStdString());
                auto checkbox = std::make_shared<Checkbox>();
                if (labelled)
                    checkbox->setLabel(QStringLiteral("Vignette"));
                else
                    checkbox->labelText()->setText({});
                show(checkbox, scale);
                // The tap comes after show, because the toggle's place on the stage is known only
                // once the checkbox is there at its scale.
                if (checked)
                    tap(checkbox->toggle()->bounds(nullptr).center());
                ASSERT_EQ(checkbox->isChecked(), checked);
                looks[checked] = shoot(name, scale);
            }
            EXPECT_NE(looks[false], looks[true]);
        }
    }
}

TEST_F(ControlGallery, ImageFitsOrFillsItsBoxAndDrawsNothingOutside) {
    // The picture is wider in shape than the box. Keeping its proportions, fitting it into 200 ×
    // 150 gives about 200 × 93, which leaves margins, and filling gives about 321 × 150, which
    // must be clipped.
    const raster::BitmapPtr picture = workspace::landscape(300, 140);
    constexpr double BOX_WIDTH = 200;
    constexpr double BOX_HEIGHT = 150;
    for (double scale : VIEW_SCALES) {
        for (bool filled : {false, true}) {
            const QString name = filled ? "Image-filled" : "Image-fitted";
            SCOPED_TRACE(fileName(name, scale).toStdString());
            // A lighter box behind the picture shows the margins a fitted picture leaves.
            auto area = std::make_shared<Container>();
            auto box = std::make_shared<platform::display::Shape>();
            box->graphics().beginFill(0x3A3B40);
            box->graphics().drawRect(0, 0, BOX_WIDTH, BOX_HEIGHT);
            box->graphics().endFill();
            area->addChild(box);
            auto image = std::make_shared<Image>();
            image->setClipEdges(filled);
            image->setSize(BOX_WIDTH, BOX_HEIGHT);
            image->setBitmapData(picture);
            area->addChild(image);
            show(area, scale);
            const QImage shot = shoot(name, scale);
            // Measured against the box and not the picture, so a picture spilling over the box's
            // edge shows up as changed pixels in the border.
            EXPECT_TRUE(onlyBackdropOutside(shot, inShot(*box)));
        }
    }
}

// Message dialogs over the real application with a photo, dimmed by the dialog manager.
class SimpleDialogGallery : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(GALLERY_FOLDER));
        h.model().addBitmap(workspace::landscape(1020, 680));
        h.clock.advance(2000);
        // The dialog scale is static and outlives the test, so it is kept here and put back in
        // TearDown.
        scaleBefore = DialogManager::scale();
    }
    // GoogleTest calls this after a failed assertion too, and before h is destroyed, so the
    // dialogs go while their application still exists.
    void TearDown() override {
        DialogManager::removeDialogs();
        DialogManager::setScale(scaleBefore);
    }

    AppHarness h{1024, 768, 96};
    double scaleBefore = 1;
};

TEST_F(SimpleDialogGallery, ButtonsAndMessageStayInsideThePanel) {
    struct Case {
        const char* name;
        const char* message;
        QStringList buttons;
        // Three buttons of 100 take 300 of the dialog's 400, which leaves 100 for gaps and
        // margins.
        int buttonWidth;
    };
    const Case cases[] = {
        {"one-button", "Your image has been saved!", {"Ok"}, 150},
        {"three-buttons",
         "This photo has changes that are not saved yet. Save them before you open another one?",
         {"Save", "Discard", "Cancel"},
         100},
    };
    for (double scale : VIEW_SCALES) {
        for (const Case& c : cases) {
            const QString name = QStringLiteral("SimpleDialog-%1").arg(c.name);
            SCOPED_TRACE(fileName(name, scale).toStdString());
            DialogManager::setScale(scale);
            auto dialog = std::make_shared<SimpleDialog>();
            dialog->setButtonWidth(c.buttonWidth);
            // Only the width is fixed at 400, while the height stays that of the background.
            dialog->setSize(400, dialog->background()->height());
            dialog->setButtons(c.buttons);
            dialog->message()->setText(QString::fromLatin1(c.message));
            DialogManager::showDialog(dialog);
            const QImage shot = OffscreenRenderer::render(*h.stage);
            EXPECT_TRUE(screenshot::showsSomething(shot));
            EXPECT_TRUE(shot.save(GALLERY_FOLDER + fileName(name, scale)));

            const QRectF panel = dialog->background()->bounds(nullptr);
            EXPECT_TRUE(screenshot::drawsOnlyInside(*h.stage, *dialog, panel));
            const QRectF row = dialog->buttonRow()->bounds(nullptr);
            const QRectF message = dialog->message()->bounds(nullptr);
            EXPECT_TRUE(panel.contains(row));
            EXPECT_TRUE(panel.contains(message));
            // y grows downwards, so the message must end above the top of the button row.
            EXPECT_LT(message.bottom(), row.top());
            // Done within the loop, otherwise this dialog would still be on the stage when the
            // next case is rendered.
            DialogManager::removeDialogs();
        }
    }
}

} // namespace
