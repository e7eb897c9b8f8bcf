/*
 * Walks a tree of art parts and builds the matching tree of display objects. Groups, clips and
 * button looks recurse into build with the same symbol, which the graphics at the leaves keep for
 * rendering. Containers, clips and buttons are placed from the part's position and scale, whereas
 * a text field is placed from its bounds.
 */
#include "kit/assets/ArtBuilder.h"

#include "kit/assets/ArtGraphic.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"

namespace assets {

namespace {

using platform::display::DisplayObject;

void place(DisplayObject& object, const ArtPart& part) {
    object.setName(part.name.toStdString());
    object.setPosition(part.position.x(), part.position.y());
    object.setScaleX(part.scaleX);
    object.setScaleY(part.scaleY);
}

std::shared_ptr<DisplayObject> textField(const ArtPart& part) {
    using platform::display::TextField;
    auto field = std::make_shared<TextField>();
    field->setName(part.name.toStdString());
    const ArtTextStyle& style = part.textStyle;
    field->setFontFamily(style.fontFamily);
    field->setFontSize(style.fontSize);
    field->setBold(style.bold);
    field->setTextColor(style.color);
    field->setAlignment(style.alignment);
    field->setEditable(style.editable);
    if (style.opacity < 1)
        field->setAlpha(style.opacity);
    field->setText(part.text);
    field->setPosition(part.bounds.x(), part.bounds.y());
    // Without a box width the field keeps its own sizing defaults.
    if (style.boxWidth > 0) {
        // A left-aligned static text with a width wraps and grows downwards; any other keeps
        // its box, so centred and right-aligned text stays where the art put it.
        const bool wraps = style.alignment == Qt::AlignLeft && !style.editable;
        field->setAutoSize(wraps);
        field->setWordWrap(wraps);
        field->setWidth(part.bounds.width());
        // A wrapping field gets no height, because its text decides how far down it grows.
        if (!wraps)
            field->setHeight(part.bounds.height());
    }
    return field;
}

} // namespace

std::shared_ptr<DisplayObject> ArtBuilder::build(const std::shared_ptr<const ArtSymbol>& symbol,
                                                 const ArtPart& part) {
    switch (part.kind) {
    case ArtPartKind::Graphic:
        // ArtGraphic takes its name and bounds from the part itself, so place is not called.
        return std::make_shared<ArtGraphic>(symbol, part);
    case ArtPartKind::TextField:
        return textField(part);
    case ArtPartKind::StateButton: {
        auto button = std::make_shared<platform::display::StateButton>();
        place(*button, part);
        // Gives a null pointer for a state the art does not have. A look that is not a graphic, or
        // belongs to a button without a slice, is built like any other part.
        auto state = [&](const char* name) -> std::shared_ptr<DisplayObject> {
            const ArtPart* look = part.child(QString::fromLatin1(name));
            if (!look)
                return nullptr;
            if (look->kind != ArtPartKind::Graphic || part.slice.isNull())
                return build(symbol, *look);
            // The button carries the slice; its looks are what gets stretched with it.
            ArtPart sliced = *look;
            // The slice goes into a copy, as the art is const and other builds read the same part.
            sliced.slice = part.slice;
            auto graphic = std::make_shared<ArtGraphic>(symbol, sliced);
            // With the button scaled by 2 and its look by 1, a slice edge of 10 is drawn 5 local
            // units wide and so still shows as 10. The graphic holds the button weakly, so the two
            // do not keep each other alive.
            graphic->setStretchOwner(button);
            return graphic;
        };
        button->setUpState(state("up"));
        button->setOverState(state("over"));
        button->setDownState(state("down"));
        button->setHitState(state("hit"));
        return button;
    }
    case ArtPartKind::Clip: {
        auto clip = std::make_shared<platform::display::Clip>();
        place(*clip, part);
        // An empty frame is added as well, which keeps the later frames at their numbers.
        for (const auto& frame : part.frames) {
            std::vector<std::shared_ptr<DisplayObject>> objects;
            for (const ArtPart& object : frame)
                objects.push_back(build(symbol, object));
            clip->addFrame(std::move(objects));
        }
        return clip;
    }
    // Leaves the switch for the container code below.
    case ArtPartKind::Group:
        break;
    }
    auto container = std::make_shared<platform::display::Container>();
    place(*container, part);
    for (const ArtPart& child : part.children)
        container->addChild(build(symbol, child));
    return container;
}

} // namespace assets
