#pragma once

#include "lumeno/view/AbstractView.h"
#include "platform/display/StageKeyListener.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/services/photo/PhotoFormat.h"

#include <QString>
#include <memory>

namespace platform::display {
class Clip;
class TextField;
} // namespace platform::display

namespace platform::motion {
class Tween;
}

namespace lumeno::dialogs {

class ButtonRow;

// Asks for the size a photo is saved at: two size fields that take decimal digits only, a lock
// that keeps their ratio, under them a two-way choice of "PNG" and "JPEG" (PNG until told
// otherwise), "Cancel" and "Save" (Enter and Escape press them). It opens with the photo's full
// size, cut down to the maximum; a field the user edited is set back inside 100 and the maximum on
// focus out, and with the lock on the other side follows it; a field left as the dialog filled it
// changes nothing. "Save" raises the save dialog event on the dialog;
// whoever hears it reads imageWidth() and imageHeight() and sets progress, which turns the dialog
// into a shrinking encoding notice.
class SaveDialog : public view::AbstractView {
public:
    static constexpr int maxWidth = 2600;
    static constexpr int maxHeight = 2600;
    // The smallest side a size field accepts from the user; a side derived under the lock may be
    // smaller.
    static constexpr int MINIMUM_SIDE = 100;
    static constexpr int BUTTON_WIDTH = 150;
    // The background is shown this much shorter than the art draws it.
    static constexpr int BACKGROUND_CUT = 50;
    static constexpr int ENCODING_HEIGHT = 85;
    // How much taller the dialog is than the art's panel cut down, for the format choice's row.
    static constexpr int FORMAT_ROW_HEIGHT = 72;
    static constexpr int PNG_FRAME = 1;
    static constexpr int JPEG_FRAME = 2;
    static constexpr double ENCODING_SHRINK_MS = 650;

    // width and height: the photo's full size.
    SaveDialog(int width, int height);
    ~SaveDialog() override;

    // The sizes in the two fields; an empty field reads 0.
    int imageWidth() const;
    int imageHeight() const;
    bool lockRatio() const { return lockRatio_; }
    // The locked ratio, width / height: a ratio despite its name, which the design gives it.
    double currentScale() const { return currentScale_; }

    platform::services::PhotoFormat format() const { return format_; }
    // Selects the format as a tap on its choice does.
    void setFormat(platform::services::PhotoFormat format);

    // −1 while editing; 0 or more once encoding. The first value of 0 or more turns the dialog
    // into the encoding notice; a negative value after that is ignored.
    int progress() const { return progress_; }
    void setProgress(int progress);

    // Whether a key may reach a size field: the keys that edit, move in or leave the field, and
    // keys that type decimal digits, from the main row or the keypad. Any other character is
    // refused, also among several that arrive at once (pasted), and so are shortcuts such as
    // Ctrl+V, which type no digit.
    static bool acceptsSizeKey(const platform::events::KeyboardEvent& key);

private:
    enum class Axis { Width, Height };

    void takeParts();
    void takeFormatChoice();
    void buildButtons();
    platform::display::TextField& fieldOf(Axis axis);
    static int maximumOf(Axis axis);
    static Axis other(Axis axis);
    // The other axis's side that the locked ratio gives for this side on axis.
    int lockedSideFrom(Axis axis, int side) const;
    void listenToField(Axis axis);
    void onKey(platform::events::KeyboardEvent& event);
    // Shows a side in its field; the text shown is what the user has not edited.
    void showSide(Axis axis, int side);
    bool edited(Axis axis);
    void limitOpeningSize();
    void limitOpeningSide(Axis axis);
    void checkEditedSide(Axis axis);
    void toggleLock();
    void clickButton(const QString& label);
    void startEncoding();
    void setEncodingShrink(double fraction);

    std::shared_ptr<platform::display::DisplayObject> background_;
    std::shared_ptr<platform::display::TextField> message_;
    std::shared_ptr<platform::display::Container> resizeControl_;
    std::shared_ptr<platform::display::TextField> widthText_;
    std::shared_ptr<platform::display::TextField> heightText_;
    std::shared_ptr<platform::display::Clip> lockIcon_;
    std::shared_ptr<platform::display::Container> formatControl_;
    std::shared_ptr<platform::display::Clip> formatMark_;
    platform::services::PhotoFormat format_ = platform::services::PhotoFormat::Png;
    std::shared_ptr<ButtonRow> buttonRow_;
    bool lockRatio_ = true;
    double currentScale_ = 1;
    int progress_ = -1;
    double shrinkFrom_ = 0;
    double shrink_ = 0;
    std::unique_ptr<platform::motion::Tween> shrinkTween_;
    QString shownWidth_;
    QString shownHeight_;
    platform::display::StageKeyListener keys_{
        *this, [this](platform::events::KeyboardEvent& event) { onKey(event); }};
};

} // namespace lumeno::dialogs
