#pragma once

#include "lumeno/view/AbstractView.h"
#include "picture/recipe/Step.h"
#include "platform/display/StageKeyListener.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::display {
class BitmapView;
class Stage;
} // namespace platform::display

namespace platform::events {
class KeyboardEvent;
}

namespace lumeno::components {
class LabelButton;
}

namespace lumeno::dialogs {

class ButtonRow;

// What every editing tool shares, whether it floats as a dialog or stands as a side panel. At
// creation it takes over the image view's display bitmap: the picture shown there becomes the
// untouched source, and a full working copy is shown in its place, so previews land on the real
// photo. It ends by raising a ToolDialogEvent on itself: "apply" with the working copy (or a
// picture the tool made from the source) and the recipe step that made it, or "discard" after
// putting the source back on display. A row of labelled buttons chooses the outcome; Enter and
// Escape press its "Apply" and "Discard" buttons. No press on the frame reaches the views beneath
// it.
class ToolFrame : public view::AbstractView {
public:
    static constexpr const char* DISCARD = "Discard";
    static constexpr const char* APPLY = "Apply";

    ~ToolFrame() override;

    void setSize(double width = 0, double height = 0) override;

    // Replaces the button row with one button per label, in order.
    void setButtons(const QStringList& labels);
    // Stands the buttons side by side again (a tool may have resized one) and centres the row
    // near the background's foot.
    void positionButtons();
    // The outcome of a button, by its label: "Discard" discards, any other label applies.
    // Tools with other buttons override it.
    virtual void onButtonClicked(components::LabelButton& button);
    // The recipe step that turns the source into the picture "apply" would hand over now, with
    // the settings that picture was made with (a preview's, not a slider's that moved since);
    // none where the tool cannot say, which leaves the recipe unknown from there on.
    virtual std::optional<recipe::Step> recipeStep() const;

    // The display bitmap, which belongs to the image view.
    const std::shared_ptr<platform::display::BitmapView>& sourceBitmap() const { return sourceBitmap_; }
    // The picture the display bitmap showed at creation; never written.
    const raster::BitmapPtr& sourceData() const { return sourceData_; }
    // Previews go here; it belongs to the history once applied.
    const raster::BitmapPtr& workingData() const { return workingData_; }
    const std::shared_ptr<platform::display::DisplayObject>& bg() const { return bg_; }
    const std::shared_ptr<platform::display::DisplayObject>& titleText() const { return titleText_; }
    const std::shared_ptr<ButtonRow>& buttonContainer() const { return buttonContainer_; }

protected:
    // art carries the background "bg" and the title "titleText"; a display bitmap without a
    // picture (the host never builds a tool on one) gets a blank one so the frame stays whole.
    ToolFrame(const platform::display::DisplayObject& art,
              std::shared_ptr<platform::display::BitmapView> display, double buttonWidth,
              double buttonsAboveFoot);

    // Raises "apply" with the working copy.
    void apply();
    // Raises "apply" with result, which the tool made from the source, and the tool's step.
    void apply(raster::BitmapPtr result);
    // Shows the source again and raises "discard".
    void discard();
    // Runs a step of the tool's work (a button's outcome, a preview). A picture the step cannot
    // get memory for ends the tool: it raises "outOfMemory" and is discarded as its "Discard"
    // button would, so the photo and the history stay as they were.
    void runGuarded(const std::function<void()>& step);

private:
    void onKey(platform::events::KeyboardEvent& event);
    void press(const QString& label);
    void giveUp();

    std::shared_ptr<platform::display::BitmapView> sourceBitmap_;
    raster::BitmapPtr sourceData_;
    raster::BitmapPtr workingData_;
    // The source's version when the tool took it over.
    std::uint64_t sourceVersion_ = 0;
    std::shared_ptr<platform::display::DisplayObject> bg_;
    std::shared_ptr<platform::display::DisplayObject> titleText_;
    std::shared_ptr<ButtonRow> buttonContainer_;
    double buttonsAboveFoot_;
    platform::display::StageKeyListener keys_{
        *this, [this](platform::events::KeyboardEvent& event) { onKey(event); }};
};

} // namespace lumeno::dialogs
