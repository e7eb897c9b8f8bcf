#include "lumeno/dialogs/ToolFrame.h"

#include "kit/components/TakeArtPart.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/events/ToolDialogEvent.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

#include <new>

namespace lumeno::dialogs {

// The kit names its modules as the application does; a leading :: picks the kit's.
using ::components::takeArtPart;
using ::dialogs::DialogManager;
using lumeno::events::ToolDialogEvent;
using platform::display::BitmapView;
using platform::display::DisplayObject;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;

ToolFrame::ToolFrame(const DisplayObject& art, std::shared_ptr<BitmapView> display, double buttonWidth,
                     double buttonsAboveFoot)
    : sourceBitmap_(std::move(display)), bg_(takeArtPart(&art, "bg")),
      titleText_(takeArtPart(&art, "titleText")),
      buttonContainer_(std::make_shared<ButtonRow>(buttonWidth,
                                                   [this](components::LabelButton& button) {
                                                       // The host may let go of the frame while it
                                                       // announces its outcome.
                                                       std::shared_ptr<DisplayObject> self =
                                                           shared_from_this();
                                                       runGuarded([&] { onButtonClicked(button); });
                                                   })),
      buttonsAboveFoot_(buttonsAboveFoot) {
    titleText_->setTakesInput(false);
    addChild(bg_);
    addChild(titleText_);
    addChild(buttonContainer_);

    if (!sourceBitmap_)
        sourceBitmap_ = std::make_shared<BitmapView>();
    sourceData_ = sourceBitmap_->bitmapData();
    if (!sourceData_)
        sourceData_ = std::make_shared<raster::BitmapData>(1, 1);
    sourceVersion_ = sourceData_->version();
    workingData_ = sourceData_->clone();
    sourceBitmap_->setBitmapData(workingData_);
    sourceBitmap_->setSmoothing(true);

    addEventListener(MouseEvent::MOUSE_DOWN, [](Event& event) { event.stopPropagation(); });
}

void ToolFrame::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    bg_->setWidth(viewWidth());
    bg_->setHeight(viewHeight());
    positionButtons();
}

void ToolFrame::setButtons(const QStringList& labels) {
    buttonContainer_->setButtons(labels);
    positionButtons();
}

void ToolFrame::positionButtons() {
    buttonContainer_->arrange();
    buttonContainer_->setX(bg_->width() / 2 - buttonContainer_->width() / 2 - 3);
    buttonContainer_->setY(bg_->height() - buttonContainer_->height() - buttonsAboveFoot_);
}

void ToolFrame::onButtonClicked(components::LabelButton& button) {
    if (button.label() == DISCARD)
        discard();
    else
        apply();
}

std::optional<recipe::Step> ToolFrame::recipeStep() const {
    return std::nullopt;
}

void ToolFrame::apply() {
    apply(workingData_);
}

// The history's bitmaps change in place only through the import's delayed sharpening. A tool
// open while it ran may have made its picture partly from the pixels before it, which no step
// after the sharpened entry's recipe tells; such a picture goes to the history without one.
void ToolFrame::apply(raster::BitmapPtr result) {
    ToolDialogEvent event(ToolDialogEvent::APPLY, std::move(result));
    if (sourceData_->version() == sourceVersion_)
        event.step = recipeStep();
    dispatchEvent(event);
}

void ToolFrame::discard() {
    sourceBitmap_->setBitmapData(sourceData_);
    sourceBitmap_->setSmoothing(true);
    dispatchEvent(ToolDialogEvent(ToolDialogEvent::DISCARD));
}

void ToolFrame::onKey(KeyboardEvent& event) {
    // A modal dialog covers the tool, and Return belongs to a text field that is being edited.
    auto* field = dynamic_cast<platform::display::TextField*>(event.target());
    if (DialogManager::isShowing() || (field && field->isEditable()))
        return;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        press(APPLY);
    else if (event.key() == Qt::Key_Escape)
        press(DISCARD);
}

// Keys take the buttons' own path, so a tool that overrides onButtonClicked handles them alike.
void ToolFrame::press(const QString& label) {
    std::shared_ptr<components::LabelButton> button = buttonContainer_->button(label);
    if (!button || !button->isEnabled())
        return;
    std::shared_ptr<DisplayObject> self = shared_from_this();
    runGuarded([&] { onButtonClicked(*button); });
}

void ToolFrame::runGuarded(const std::function<void()>& step) {
    // The host lets go of the frame when it is discarded.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    try {
        step();
    } catch (const std::bad_alloc&) {
        dispatchEvent(ToolDialogEvent(ToolDialogEvent::OUT_OF_MEMORY));
        giveUp();
    }
}

// The tool's own way out, which also undoes what it did to the image view.
void ToolFrame::giveUp() {
    if (std::shared_ptr<components::LabelButton> button = buttonContainer_->button(DISCARD))
        onButtonClicked(*button);
    else
        discard();
}

// Out of line, where the members' types are whole.
ToolFrame::~ToolFrame() = default;

} // namespace lumeno::dialogs
