#include "kit/assets/ArtGraphic.h"
#include "kit/assets/Assets.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/host/OffscreenRenderer.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

// Renders every symbol, the looks of its state buttons, some frames of its clips and a few
// stretched parts into the build tree's gallery/ folder, to look at the art as the application
// shows it: over a photo-like backdrop, at view scales 1 and 1.5. Each picture must show
// something: a look that renders as one value all over has lost its art.
namespace assets {
namespace {

using platform::display::Clip;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::display::StateButton;
using platform::display::TextField;
using platform::host::OffscreenRenderer;

const QString GALLERY_FOLDER = QStringLiteral(LUMENO_TEST_OUTPUT_DIR "/gallery/");

// An up look may be clear: the menu buttons show only their icon until touched.
enum class Look { Drawn, MayBeClear };

// Saves the object as shown at scale over the backdrop; fails when a look that must be drawn
// gives a picture of one value all over.
testing::AssertionResult save(const DisplayObject& object, const QString& name, double scale = 1,
                              Look look = Look::Drawn) {
    const QImage art = OffscreenRenderer::render(object, scale);
    if (const testing::AssertionResult shown = screenshot::showsSomething(art); !shown && look == Look::Drawn)
        return testing::AssertionFailure() << name.toStdString() << ": " << shown.message();
    constexpr int border = 16;
    QImage image(art.width() + 2 * border, art.height() + 2 * border, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, image.width(), image.height());
    backdrop.setColorAt(0, QColor(0x7A, 0x96, 0x6E));
    backdrop.setColorAt(0.5, QColor(0xC8, 0xAA, 0x78));
    backdrop.setColorAt(1, QColor(0x3C, 0x50, 0x78));
    painter.fillRect(image.rect(), backdrop);
    painter.drawImage(border, border, art);
    painter.end();
    if (!image.save(GALLERY_FOLDER + name + ".png"))
        return testing::AssertionFailure() << "cannot write " << name.toStdString();
    return testing::AssertionSuccess();
}

std::vector<std::shared_ptr<DisplayObject>> descendants(const DisplayObject& root) {
    std::vector<std::shared_ptr<DisplayObject>> result;
    if (const auto* container = dynamic_cast<const Container*>(&root)) {
        for (const auto& child : container->children()) {
            result.push_back(child);
            for (auto& deeper : descendants(*child))
                result.push_back(std::move(deeper));
        }
    }
    return result;
}

class Gallery : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(GALLERY_FOLDER)); }
};

TEST_F(Gallery, ShowsEverySymbolItsButtonLooksAndFrames) {
    const QStringList files = QDir(Assets::folder()).entryList({"*.svg"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        const auto instance = Assets::create(name.toStdString());
        ASSERT_NE(instance, nullptr) << file.toStdString();
        EXPECT_TRUE(save(*instance, name));
        EXPECT_TRUE(save(*instance, name + "@1.5", 1.5));
        for (const auto& object : descendants(*instance)) {
            const QString part = name + "-" + QString::fromStdString(object->name());
            if (auto* button = dynamic_cast<StateButton*>(object.get())) {
                EXPECT_TRUE(save(*button->upState(), part + "-up", 2, Look::MayBeClear));
                EXPECT_TRUE(save(*button->overState(), part + "-over", 2));
                EXPECT_TRUE(save(*button->downState(), part + "-down", 2));
            } else if (auto* clip = dynamic_cast<Clip*>(object.get()); clip && clip->totalFrames() > 1) {
                for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
                    clip->gotoAndStop(frame);
                    EXPECT_TRUE(save(*clip, part + "-frame" + QString::number(frame), 2));
                }
            }
        }
        if (auto* clip = dynamic_cast<Clip*>(instance.get()); clip && clip->totalFrames() > 1) {
            for (int frame : {1, 4, 8, 12, 14})
                if (frame <= clip->totalFrames()) {
                    clip->gotoAndStop(frame);
                    EXPECT_TRUE(save(*clip, name + "-frame" + QString::number(frame), 2));
                }
        }
    }
}

TEST_F(Gallery, ShowsPartsStretchedAsViewsStretchThem) {
    struct Case {
        const char* symbol;
        const char* part;
        double width;
        double height;
    };
    const Case cases[] = {
        {"ToolDialogAssets", "bg", 300, 240},    {"ToolDialogAssets", "bg", 360, 160},
        {"SaveDialogAssets", "bg", 400, 85},     {"SimpleDialogAssets", "bg", 520, 150},
        {"LabelButtonAssets", "button", 150, 0}, {"LabelButtonAssets", "button", 50, 0},
        {"SliderAssets", "bg", 270, 0},          {"SliderAssets", "bar", 81, 0},
        {"SliderAssets", "bar", 10, 0},          {"ToolsMenuAssets", "bg", 1200, 0},
    };
    for (const Case& c : cases) {
        const auto part = Assets::createPart(c.symbol, c.part);
        ASSERT_NE(part, nullptr) << c.symbol << " " << c.part;
        // Rendered inside a parent, as in a view: a rendered object's own scale is not drawn.
        const auto holder = std::make_shared<Container>();
        holder->addChild(part);
        part->setWidth(c.width);
        if (c.height > 0)
            part->setHeight(c.height);
        const QString name = QStringLiteral("stretched-%1-%2-%3x%4")
                                 .arg(c.symbol, c.part)
                                 .arg(c.width)
                                 .arg(c.height > 0 ? c.height : part->height());
        EXPECT_TRUE(save(*holder, name, 1.5));
    }
    auto dropdown = Assets::create("DropdownPanelBGAssets");
    dropdown->setWidth(320);
    dropdown->setHeight(180);
    const auto holder = std::make_shared<Container>();
    holder->addChild(dropdown);
    EXPECT_TRUE(save(*holder, "stretched-DropdownPanelBGAssets-320x180", 1.5));
}

// A workspace put together from the art the way the views do it, to see that it reads as one
// product: the two bars, a tool dialog with sliders and buttons, and the click ring.
TEST_F(Gallery, ComposesAWorkspaceFromTheArt) {
    const auto screen = std::make_shared<Container>();
    // A clear screen-sized area, so the picture is the window's size.
    auto backdrop = std::make_shared<platform::display::Shape>();
    backdrop->graphics().beginFill(0x000000, 0);
    backdrop->graphics().drawRect(0, 0, 1024, 640);
    screen->addChild(backdrop);

    const auto tools = std::dynamic_pointer_cast<Container>(Assets::create("ToolsMenuAssets"));
    Assets::part(*tools, "bg")->setWidth(1034);
    tools->setY(-5);
    screen->addChild(tools);
    const auto bottom = std::dynamic_pointer_cast<Container>(Assets::create("BottomMenuAssets"));
    Assets::part(*bottom, "bg")->setWidth(1034);
    Assets::part(*bottom, "saveButton")->setX(1024 - 64 - 15);
    bottom->setY(640 - 72);
    screen->addChild(bottom);

    const auto dialog = std::make_shared<Container>();
    const auto frame = Assets::create("ToolDialogAssets");
    const auto bg = Assets::part(*frame, "bg");
    bg->setWidth(300);
    bg->setHeight(240);
    dialog->addChild(bg);
    const auto title = Assets::part<TextField>(*frame, "titleText");
    title->setText("Brightness / Contrast");
    dialog->addChild(title);
    const auto handle = Assets::part(*frame, "moveIcon");
    handle->setX(300 - Assets::part(*handle, "icon")->width() - 20);
    dialog->addChild(handle);
    double y = 40;
    for (const char* label : {"Brightness", "Contrast"}) {
        const auto slider = std::dynamic_pointer_cast<Container>(Assets::create("SliderAssets"));
        Assets::part(*slider, "bg")->setWidth(270);
        Assets::part(*slider, "bar")->setWidth(270 * 0.5);
        Assets::part<TextField>(*slider, "titleText")->setText(label);
        slider->setPosition(10, y);
        y += slider->height() + 10;
        dialog->addChild(slider);
    }
    double x = 300 / 2.0 - 95 - 3;
    for (const char* label : {"Discard", "Apply"}) {
        const auto button = std::dynamic_pointer_cast<Container>(Assets::create("LabelButtonAssets"));
        Assets::part(*button, "button")->setWidth(90);
        const auto text = Assets::part<TextField>(*button, "titleText");
        text->setWidth(90);
        text->setText(label);
        button->setPosition(x, 240 - button->height() - 20);
        x += 100;
        dialog->addChild(button);
    }
    dialog->setPosition(15, 640 - 240 - 15 - 72);
    screen->addChild(dialog);

    const auto ring = std::dynamic_pointer_cast<Clip>(Assets::create("ClickAnimationAssets"));
    ring->gotoAndStop(5);
    ring->setPosition(560, 300);
    screen->addChild(ring);
    EXPECT_TRUE(save(*screen, "workspace"));
}

} // namespace
} // namespace assets
