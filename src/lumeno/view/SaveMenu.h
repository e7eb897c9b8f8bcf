#pragma once

#include "lumeno/view/AbstractView.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace platform::display {
class Stage;
}
namespace platform::events {
class KeyboardEvent;
}

namespace lumeno::view {

// The bar along the bottom: photo and open in a centred group, save at the right end, undo and
// redo where the art puts them. A tap on a button raises its SaveMenuEvent; so does its desktop
// shortcut (Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+O open, Ctrl+S save), but only while
// a tap on that button would reach it.
// The name is the design's: it is the whole bottom bar, of which saving is one button.
class SaveMenu : public AbstractView {
public:
    using Part = std::shared_ptr<platform::display::DisplayObject>;

    // As the device profile says: with a photo button where the device has a camera.
    SaveMenu();
    // Without a camera the photo button is left out and open moves to the group's left edge.
    explicit SaveMenu(bool cameraPresent);
    ~SaveMenu() override;

    void setSize(double width = 0, double height = 0) override;
    // The height the main view slides the bar by: the background's bottom edge, scaled.
    double menuHeight() const;

    const Part& bg() const { return bg_; }
    const Part& photoButton() const { return photoButton_; }
    const Part& openButton() const { return openButton_; }
    const Part& saveButton() const { return saveButton_; }
    const Part& undoButton() const { return undoButton_; }
    const Part& redoButton() const { return redoButton_; }
    const std::shared_ptr<platform::display::Container>& buttonGroup() const { return buttonGroup_; }

private:
    void buildGroup(bool cameraPresent);
    void onClick(platform::events::Event& event);
    void onKeyDown(platform::events::KeyboardEvent& event);
    // The event a button raises, or nullptr for anything that is not one of the five.
    const char* eventTypeOf(const platform::display::DisplayObject* object) const;
    const Part* shortcutButton(const platform::events::KeyboardEvent& event) const;
    // Whether a tap at the button's centre would land on it: it is enabled, on screen and not
    // covered by anything (a dialog's overlay, a tool).
    bool reachable(const platform::display::DisplayObject& button) const;
    void listenToKeys();
    void stopListeningToKeys();

    Part bg_;
    Part photoButton_;
    Part openButton_;
    Part saveButton_;
    Part undoButton_;
    Part redoButton_;
    std::shared_ptr<platform::display::Container> buttonGroup_;
    std::weak_ptr<platform::display::DisplayObject> keySource_;
    platform::events::ListenerId keyListener_ = 0;
};

} // namespace lumeno::view
