#pragma once

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace dialogs {

// Presents every modal dialog: dims the root with an overlay, shows one dialog above it,
// centred, and closes it on removeDialogs(), on the dialog's own "cancel" event, or on a click
// on the overlay unless the dialog was shown locked. Showing a dialog silently replaces the one
// shown before. All of it is class-wide; nothing shows before init().
class DialogManager {
public:
    // The event a shown dialog sends on itself to be closed.
    static constexpr const char* CANCEL = "cancel";
    static constexpr std::uint32_t OVERLAY_COLOR = 0x000000;
    static constexpr double OVERLAY_ALPHA = 0.6;
    // The overlay is drawn this size and stretched to the view.
    static constexpr double OVERLAY_SIZE = 10;

    // Places overlay and dialogs in root from now on. The root is not kept alive; a new root
    // starts afresh, closing what the old one showed.
    static void init(platform::display::Container& root);
    // Forgets everything root showed, the last dialog too, when root is the one in use: its owner
    // calls this before the dialogs' clock and root go, so no dialog outlives them.
    static void release(const platform::display::Container& root);

    // Shows a ready dialog, closing the one shown, and returns it; nullptr before init(). A true
    // lock makes overlay clicks do nothing.
    static std::shared_ptr<platform::display::DisplayObject>
    showDialog(std::shared_ptr<platform::display::DisplayObject> dialog, bool lock = false);
    // Shows a new T made with no arguments; nullptr (and nothing made) before init().
    template <class T> static std::shared_ptr<T> showDialog(bool lock = false) {
        if (!root())
            return nullptr;
        removeDialogs();
        auto dialog = std::make_shared<T>();
        showDialog(dialog, lock);
        return dialog;
    }
    // Closes what is shown; nothing happens when nothing is.
    static void removeDialogs();
    // The overlay's opacity while the dialog shown now stays; the next one dims at OVERLAY_ALPHA
    // again. A dialog that waits before it is seen takes the presses meanwhile and dims nothing.
    static void setOverlayAlpha(double alpha);

    // The view size: stretches the overlay and centres the dialog on it.
    static void setSize(int width = 0, int height = 0);
    static int viewWidth() { return viewWidth_; }
    static int viewHeight() { return viewHeight_; }
    // The uniform scale a dialog gets when it is shown; it keeps it until shown again.
    static double scale() { return scale_; }
    static void setScale(double scale) { scale_ = scale; }

    // The dialog shown last, still known after it closed.
    static const std::shared_ptr<platform::display::DisplayObject>& dialog() { return dialog_; }
    static bool isLocked() { return locked_; }
    static bool isShowing();
    static const std::shared_ptr<platform::display::Shape>& overlay() { return overlay_; }

private:
    static platform::display::Container* root();
    static void buildOverlay();
    static void centreDialog();
    static void stopListening();

    static inline platform::display::Container* root_ = nullptr;
    static inline std::weak_ptr<bool> rootAlive_;
    static inline std::shared_ptr<platform::display::Shape> overlay_;
    static inline std::shared_ptr<platform::display::DisplayObject> dialog_;
    static inline platform::events::ListenerId cancelListener_ = 0;
    static inline bool listening_ = false;
    static inline bool locked_ = false;
    static inline int viewWidth_ = 0;
    static inline int viewHeight_ = 0;
    static inline double scale_ = 1;
};

} // namespace dialogs
