#include "lumeno/dialogs/SaveDialog.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/dialogs/DialogManager.h"
#include "kit/dialogs/events/DialogEvent.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lumeno::dialogs {

namespace {

// The kit names its modules as the application does; a leading :: picks the kit's.
using ::components::takeArtPart;
using ::dialogs::DialogManager;
// The kit's dialog event, which whoever saves listens for.
using ::dialogs::events::DialogEvent;
using platform::display::Clip;
using platform::display::DisplayObject;
using platform::display::TextField;
using platform::events::KeyboardEvent;

constexpr const char* ART = "SaveDialogAssets";
constexpr const char* CANCEL = "Cancel";
constexpr const char* SAVE = "Save";
constexpr const char* ENCODING_MESSAGE = "Encoding image, this shouldn't take too long... ";
constexpr int LOCKED_FRAME = 1;
constexpr int UNLOCKED_FRAME = 2;
// The button row stands this far above the panel's bottom edge, and this far left of centre,
// as in the message dialog.
constexpr double BUTTON_ROW_MARGIN = 20;
constexpr double BUTTON_ROW_NUDGE = 3;

// The nearest integer, halves rounded up, kept inside the int range.
int roundSide(double value) {
    return static_cast<int>(std::clamp(std::floor(value + 0.5), 0.0, static_cast<double>(INT_MAX)));
}

// Fields hold decimal digits only, so a text that does not parse is too long for an int.
int sideIn(const TextField& field) {
    if (field.text().isEmpty())
        return 0;
    bool parsed = false;
    const qlonglong value = field.text().toLongLong(&parsed);
    return parsed ? static_cast<int>(std::min<qlonglong>(value, INT_MAX)) : INT_MAX;
}

bool isEditingKey(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// The part of class T inside holder, or a stand-in added to it where the art lacks one, so a
// damaged art file still gives a dialog that works.
template <class T> std::shared_ptr<T> partIn(platform::display::Container& holder, const char* name) {
    if (auto part = assets::Assets::part<T>(holder, name))
        return part;
    auto standIn = std::make_shared<T>();
    standIn->setName(name);
    holder.addChild(standIn);
    return standIn;
}

// A label grown to stay readable in a small window rises, its foot where the art put it, rather
// than reach down into the box it names.
void keepFoot(const std::shared_ptr<TextField>& label) {
    if (!label)
        return;
    TextField* field = label.get();
    const double foot = field->y() + field->height();
    field->addEventListener(platform::events::DisplayEvents::TEXT_RESIZE,
                            [field, foot](platform::events::Event&) { field->setY(foot - field->height()); });
}

} // namespace

SaveDialog::SaveDialog(int width, int height) {
    takeParts();
    message_->setText(QStringLiteral("Maximum image size: %1 x %2").arg(maxWidth).arg(maxHeight));
    showSide(Axis::Width, width);
    showSide(Axis::Height, height);
    if (imageWidth() > 0 && imageHeight() > 0)
        currentScale_ = static_cast<double>(imageWidth()) / imageHeight();
    limitOpeningSize();
    takeFormatChoice();
    background_->setHeight(background_->height() - BACKGROUND_CUT + FORMAT_ROW_HEIGHT);
    buildButtons();
}

// As in the tool dialogs, Enter takes the outcome and Escape gives up; Enter in a size field
// saves too, once leaving the field has checked what was typed.
void SaveDialog::onKey(KeyboardEvent& event) {
    if (progress_ >= 0)
        return;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (stage())
            stage()->setFocus(nullptr);
        clickButton(QString::fromLatin1(SAVE));
    } else if (event.key() == Qt::Key_Escape) {
        clickButton(QString::fromLatin1(CANCEL));
    }
}

void SaveDialog::takeParts() {
    const auto art = assets::Assets::create(ART);
    const platform::display::Container noArt;
    const DisplayObject* instance = art ? art.get() : &noArt;
    // The title keeps the art's text.
    for (const char* name : {"bg", "title", "message", "resizeControl", "formatControl"})
        addChild(takeArtPart(instance, name));
    background_ = getChildByName("bg");
    message_ = partIn<TextField>(*this, "message");
    // The fields, the lock and its icon stay inside the resize control, at their art places.
    resizeControl_ = partIn<platform::display::Container>(*this, "resizeControl");
    widthText_ = partIn<TextField>(*resizeControl_, "widthText");
    heightText_ = partIn<TextField>(*resizeControl_, "heightText");
    for (const char* label : {"widthLabel", "heightLabel"})
        keepFoot(assets::Assets::part<TextField>(*resizeControl_, label));
    lockIcon_ = partIn<Clip>(*resizeControl_, "lockIcon");
    lockIcon_->setTakesInput(false);
    partIn<platform::display::StateButton>(*resizeControl_, "lockButton")
        ->addEventListener(platform::events::MouseEvent::CLICK,
                           [this](platform::events::Event&) { toggleLock(); });
    for (Axis axis : {Axis::Width, Axis::Height}) {
        fieldOf(axis).setEditable(true);
        listenToField(axis);
    }
}

void SaveDialog::takeFormatChoice() {
    formatControl_ = partIn<platform::display::Container>(*this, "formatControl");
    keepFoot(assets::Assets::part<TextField>(*formatControl_, "formatLabel"));
    formatMark_ = partIn<Clip>(*formatControl_, "formatMark");
    formatMark_->setTakesInput(false);
    const std::pair<const char*, platform::services::PhotoFormat> choices[] = {
        {"pngButton", platform::services::PhotoFormat::Png},
        {"jpegButton", platform::services::PhotoFormat::Jpeg}};
    for (const auto& [name, format] : choices)
        partIn<platform::display::StateButton>(*formatControl_, name)
            ->addEventListener(platform::events::MouseEvent::CLICK,
                               [this, chosen = format](platform::events::Event&) { setFormat(chosen); });
    setFormat(format_);
}

void SaveDialog::setFormat(platform::services::PhotoFormat format) {
    format_ = format;
    formatMark_->gotoAndStop(format == platform::services::PhotoFormat::Jpeg ? JPEG_FRAME : PNG_FRAME);
}

void SaveDialog::listenToField(Axis axis) {
    TextField& field = fieldOf(axis);
    field.setKeyFilter(&SaveDialog::acceptsSizeKey);
    field.addEventListener(platform::events::FocusEvent::FOCUS_OUT,
                           [this, axis](platform::events::Event&) { checkEditedSide(axis); });
    // Tab goes to the other field, so the keyboard alone can set both sides.
    field.addEventListener(KeyboardEvent::KEY_DOWN, [this, axis](platform::events::Event& event) {
        const int key = static_cast<KeyboardEvent&>(event).key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && stage())
            stage()->setFocus(&fieldOf(other(axis)));
    });
}

void SaveDialog::buildButtons() {
    buttonRow_ = std::make_shared<ButtonRow>(
        BUTTON_WIDTH, [this](const components::LabelButton& button) { clickButton(button.label()); });
    buttonRow_->setName("buttonRow");
    buttonRow_->setButtons({QString::fromLatin1(CANCEL), QString::fromLatin1(SAVE)});
    addChild(buttonRow_);
    buttonRow_->setX(background_->width() / 2 - buttonRow_->width() / 2 - BUTTON_ROW_NUDGE);
    buttonRow_->setY(background_->height() - buttonRow_->height() - BUTTON_ROW_MARGIN);
}

int SaveDialog::imageWidth() const {
    return sideIn(*widthText_);
}

int SaveDialog::imageHeight() const {
    return sideIn(*heightText_);
}

bool SaveDialog::acceptsSizeKey(const KeyboardEvent& key) {
    if (isEditingKey(key.key()))
        return true;
    const QString& text = key.text();
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

TextField& SaveDialog::fieldOf(Axis axis) {
    return axis == Axis::Width ? *widthText_ : *heightText_;
}

int SaveDialog::maximumOf(Axis axis) {
    if (axis == Axis::Width)
        return maxWidth;
    return maxHeight;
}

SaveDialog::Axis SaveDialog::other(Axis axis) {
    return axis == Axis::Width ? Axis::Height : Axis::Width;
}

// Divides or multiplies by the ratio as the axis asks rather than multiplying by an inverse,
// which could round a side differently.
int SaveDialog::lockedSideFrom(Axis axis, int side) const {
    return roundSide(axis == Axis::Width ? side / currentScale_ : side * currentScale_);
}

void SaveDialog::limitOpeningSize() {
    for (Axis axis : {Axis::Width, Axis::Height})
        limitOpeningSide(axis);
}

void SaveDialog::limitOpeningSide(Axis axis) {
    if (sideIn(fieldOf(axis)) <= maximumOf(axis))
        return;
    showSide(axis, maximumOf(axis));
    if (lockRatio_)
        showSide(other(axis), lockedSideFrom(axis, maximumOf(axis)));
}

void SaveDialog::showSide(Axis axis, int side) {
    const QString text = QString::number(side);
    fieldOf(axis).setText(text);
    (axis == Axis::Width ? shownWidth_ : shownHeight_) = text;
}

bool SaveDialog::edited(Axis axis) {
    return fieldOf(axis).text() != (axis == Axis::Width ? shownWidth_ : shownHeight_);
}

// Under the lock, a side that would follow past its maximum takes the maximum, and the edited side
// follows it instead. A field left as the dialog filled it changes nothing: a side the lock
// derived, computed back, could differ from the side the user typed by the rounding.
void SaveDialog::checkEditedSide(Axis axis) {
    if (!edited(axis))
        return;
    showSide(axis, std::clamp(sideIn(fieldOf(axis)), MINIMUM_SIDE, maximumOf(axis)));
    if (!lockRatio_)
        return;
    const Axis follower = other(axis);
    const int following = lockedSideFrom(axis, sideIn(fieldOf(axis)));
    if (following <= maximumOf(follower)) {
        showSide(follower, following);
        return;
    }
    showSide(follower, maximumOf(follower));
    showSide(axis, lockedSideFrom(follower, maximumOf(follower)));
}

void SaveDialog::toggleLock() {
    lockRatio_ = !lockRatio_;
    lockIcon_->gotoAndStop(lockRatio_ ? LOCKED_FRAME : UNLOCKED_FRAME);
    // The ratio locked is the one on screen, not the photo's.
    if (lockRatio_ && imageWidth() > 0 && imageHeight() > 0)
        currentScale_ = static_cast<double>(imageWidth()) / imageHeight();
}

void SaveDialog::clickButton(const QString& label) {
    if (label == QLatin1String(CANCEL))
        DialogManager::removeDialogs();
    else if (label == QLatin1String(SAVE))
        dispatchEvent(DialogEvent(DialogEvent::SAVE));
}

void SaveDialog::setProgress(int progress) {
    if (progress < 0 && progress_ >= 0)
        return;
    const bool starts = progress_ < 0 && progress >= 0;
    progress_ = progress;
    if (starts)
        startEncoding();
}

void SaveDialog::startEncoding() {
    removeChild(*resizeControl_);
    removeChild(*formatControl_);
    buttonRow_->setButtons({});
    message_->setText(QString::fromLatin1(ENCODING_MESSAGE));
    shrinkFrom_ = background_->height();
    if (!stage()) {
        setEncodingShrink(1);
        return;
    }
    shrinkTween_ = std::make_unique<platform::motion::Tween>(
        stage()->clock(), [this] { return shrink_; },
        [this](double fraction) { setEncodingShrink(fraction); }, ENCODING_SHRINK_MS,
        platform::motion::easing::quarticOut);
    shrinkTween_->start(1);
}

void SaveDialog::setEncodingShrink(double fraction) {
    const double span = shrinkFrom_ - ENCODING_HEIGHT;
    background_->setHeight(shrinkFrom_ - span * fraction);
    // Moving down by half of what the panel loses on screen keeps it centred where it was.
    setY(y() + span * (fraction - shrink_) * scaleY() / 2);
    shrink_ = fraction;
}

// Out of line, where the members' types are whole.
SaveDialog::~SaveDialog() = default;

} // namespace lumeno::dialogs
