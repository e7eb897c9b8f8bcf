#pragma once

#include "lumeno/dialogs/AbstractToolDialog.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/MainView.h"
#include "platform/display/Clip.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"
#include "platform/events/MouseEvent.h"
#include "support/AppHarness.h"
#include "support/ClassName.h"

#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace flows {

// A random user of the real application: taps, drags, wheel turns, pinches, keys, window
// resizes, dropped files, pauses and looks at the photo before the edits (a press held still, or
// the compare key held down across the events that follow), most of them aimed at a control that a tap would
// reach just then, so that tools open, sliders move, edits are applied and undone and photos are saved as
// often as a hurried person would. Everything it does comes from its seed.
class Monkey {
public:
    // Files the photo library and drops hand over: photos, and now and then one that is not.
    Monkey(AppHarness& h, std::uint64_t seed, QStringList photos, QString broken)
        : h_(h), random_(seed), photos_(std::move(photos)), broken_(std::move(broken)) {}

    // One thing to do and what it is, in a form that reads in a failure report; it is done in
    // perform(), each as soon as it is chosen.
    struct Action {
        std::string what;
        std::function<void()> perform;
    };

    Action next() {
        keepLibraryStocked();
        using Choice = Action (Monkey::*)();
        static constexpr Choice choices[] = {
            &Monkey::tapControl, &Monkey::dragControl, &Monkey::tapAnywhere, &Monkey::dragAnywhere,
            &Monkey::turnWheel,  &Monkey::pinch,       &Monkey::pressKey,    &Monkey::resize,
            &Monkey::dropFile,   &Monkey::pause,       &Monkey::holdStill,   &Monkey::compareKey};
        Action action = (this->*choices[pick({40, 20, 6, 5, 5, 3, 10, 2, 1, 8, 3, 3})])();
        // A person is never faster than a frame or two.
        const int frames = 1 + pick({3, 2, 1});
        action.perform = [this, perform = std::move(action.perform), frames] {
            perform();
            h_.clock.advanceTicks(frames);
        };
        return action;
    }

    // Whether the compare key is down now.
    bool holdsCompareKey() const { return compareKeyDown_; }

private:
    using DisplayObject = platform::display::DisplayObject;

    int pick(std::initializer_list<double> weights) {
        return std::discrete_distribution<int>(weights)(random_);
    }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    QSizeF stageSize() const { return {double(h_.stage->stageWidth()), double(h_.stage->stageHeight())}; }
    // Mostly on the stage; now and then a little beyond its edges, where a drag may end.
    QPointF anywhere(double margin = 0) {
        return {between(-margin, stageSize().width() + margin),
                between(-margin, stageSize().height() + margin)};
    }

    // The open button always finds a choice waiting: a photo, a broken file or a closed browser.
    void keepLibraryStocked() {
        if (pendingPicks_ > h_.photoBrowser->browseCount())
            return;
        pendingPicks_ = h_.photoBrowser->browseCount() + 1;
        const int choice = pick({8, 1, 1});
        h_.photoBrowser->addPick(choice == 0   ? std::optional<QString>(photos_[random_() % photos_.size()])
                                 : choice == 1 ? std::optional<QString>(broken_)
                                               : std::nullopt);
    }

    static std::string describe(QPointF point) {
        std::ostringstream text;
        text << "(" << int(point.x()) << ", " << int(point.y()) << ")";
        return text.str();
    }
    // The object's class or name, after those of its two nearest named ancestors.
    static std::string describe(const DisplayObject& object) {
        std::string path = nameOf(object);
        int ancestors = 0;
        for (const DisplayObject* above = object.parent(); above && ancestors < 2; above = above->parent()) {
            if (above->name().empty() && !dynamic_cast<const lumeno::view::AbstractView*>(above))
                continue;
            path = nameOf(*above) + "/" + path;
            ++ancestors;
        }
        return path;
    }
    static std::string nameOf(const DisplayObject& object) {
        return object.name().empty() ? shortClassName(object) : object.name();
    }

    // Whatever the user can act on: buttons, sliders, fields, handles, rows, the photo.
    static bool isControl(const DisplayObject& object) {
        using namespace platform::display;
        using platform::events::MouseEvent;
        if (dynamic_cast<const StateButton*>(&object))
            return true;
        if (auto* field = dynamic_cast<const TextField*>(&object))
            return field->isEditable();
        return object.hasEventListener(MouseEvent::CLICK) || object.hasEventListener(MouseEvent::MOUSE_DOWN);
    }

    static void collectControls(const DisplayObject& object, std::vector<const DisplayObject*>& into) {
        if (!object.isVisible() || object.isMask())
            return;
        if (isControl(object))
            into.push_back(&object);
        if (auto* container = dynamic_cast<const platform::display::Container*>(&object)) {
            for (const auto& child : container->children())
                collectControls(*child, into);
        }
    }

    // A point on the object where a press would land on it (or on one of its parts).
    std::optional<QPointF> pointOn(const DisplayObject& object) {
        const QRectF onStage = object.bounds(nullptr).intersected(QRectF(QPointF(0, 0), stageSize()));
        if (onStage.isEmpty())
            return std::nullopt;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QPointF point = attempt == 0 && chance(0.5)
                                      ? onStage.center()
                                      : QPointF(between(onStage.left(), onStage.right()),
                                                between(onStage.top(), onStage.bottom()));
            const DisplayObject* hit = h_.stage->objectUnderPoint(point);
            if (hit == &object)
                return point;
            auto* container = dynamic_cast<const platform::display::Container*>(&object);
            if (hit && container && container->contains(*hit))
                return point;
        }
        return std::nullopt;
    }

    // A control in reach, tried in random order; none when nothing can be reached.
    std::optional<std::pair<QPointF, const DisplayObject*>> reachableControl() {
        std::vector<const DisplayObject*> controls;
        collectControls(*h_.stage, controls);
        std::shuffle(controls.begin(), controls.end(), random_);
        const std::size_t tries = std::min<std::size_t>(controls.size(), 40);
        for (std::size_t i = 0; i < tries; ++i) {
            if (std::optional<QPointF> point = pointOn(*controls[i]))
                return std::make_pair(*point, controls[i]);
        }
        return std::nullopt;
    }

    void tap(QPointF point) { h_.tap(point); }

    // Press, a few frames of moving, release: what sliders, handles and panes follow.
    void drag(QPointF from, QPointF to, int steps) {
        h_.stage->movePointer(from);
        h_.stage->pressPointer(from);
        for (int step = 1; step <= steps; ++step) {
            h_.clock.advanceTicks(1);
            h_.stage->movePointer(from + (to - from) * step / steps);
        }
        h_.clock.advanceTicks(1);
        h_.stage->releasePointer(to);
    }

    Action tapControl() {
        const auto control = reachableControl();
        if (!control)
            return tapAnywhere();
        const QPointF point = control->first;
        return {"tap " + describe(*control->second) + " at " + describe(point),
                [this, point] { tap(point); }};
    }

    Action dragControl() {
        const auto control = reachableControl();
        if (!control)
            return dragAnywhere();
        const QPointF from = control->first;
        const QPointF to =
            chance(0.6) ? from + QPointF(between(-200, 200), between(-150, 150)) : anywhere(60);
        return dragAction("drag " + describe(*control->second) + " from ", from, to);
    }

    Action tapAnywhere() {
        const QPointF point = anywhere();
        return {"tap at " + describe(point), [this, point] { tap(point); }};
    }

    Action dragAnywhere() {
        const QPointF from = anywhere();
        return dragAction("drag from ", from, anywhere(60));
    }

    Action dragAction(const std::string& what, QPointF from, QPointF to) {
        const int steps = 1 + pick({2, 3, 2, 1});
        return {what + describe(from) + " to " + describe(to) + " in " + std::to_string(steps) + " frames",
                [this, from, to, steps] { drag(from, to, steps); }};
    }

    Action turnWheel() {
        const QPointF point = anywhere();
        const int delta = chance(0.5) ? 120 : -120;
        return {"wheel " + std::to_string(delta) + " at " + describe(point), [this, point, delta] {
                    h_.stage->movePointer(point);
                    h_.stage->turnWheel(point, delta);
                }};
    }

    Action pinch() {
        const QPointF point = anywhere();
        const double scale = chance(0.5) ? between(1.01, 1.3) : between(0.75, 0.99);
        return {"pinch " + std::to_string(scale) + " at " + describe(point),
                [this, point, scale] { h_.stage->pinch(point, scale, scale); }};
    }

    Action pressKey() {
        struct Key {
            int key;
            const char* text;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const Key keys[] = {
            {Qt::Key_Escape, "", {}, "Escape"},
            {Qt::Key_Return, "\r", {}, "Return"},
            {Qt::Key_Enter, "\r", Qt::KeypadModifier, "Enter"},
            {Qt::Key_Z, "", Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, "", Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_Y, "", Qt::ControlModifier, "Ctrl+Y"},
            {Qt::Key_S, "", Qt::ControlModifier, "Ctrl+S"},
            {Qt::Key_O, "", Qt::ControlModifier, "Ctrl+O"},
            {Qt::Key_V, "", Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_Backspace, "", {}, "Backspace"},
            {Qt::Key_Delete, "", {}, "Delete"},
            {Qt::Key_Left, "", {}, "Left"},
            {Qt::Key_End, "", {}, "End"},
            {Qt::Key_Tab, "\t", {}, "Tab"},
            {Qt::Key_A, "a", {}, "a"},
            {Qt::Key_Minus, "-", {}, "-"},
        };
        if (chance(0.4)) {
            const int digit = static_cast<int>(random_() % 10);
            return {"key " + std::to_string(digit),
                    [this, digit] { h_.stage->pressKey(Qt::Key_0 + digit, QString::number(digit)); }};
        }
        const Key& key = keys[random_() % std::size(keys)];
        return {std::string("key ") + key.name,
                [this, &key] { h_.stage->pressKey(key.key, QString::fromLatin1(key.text), key.modifiers); }};
    }

    // Mostly a desktop window's sizes; now and then a phone's, or one smaller than any tool.
    Action resize() {
        const int kind = pick({6, 2, 1});
        const int width = kind == 0 ? int(between(640, 1600)) : kind == 1 ? int(between(360, 640)) : 320;
        const int height = kind == 0 ? int(between(480, 1100)) : kind == 1 ? int(between(480, 800)) : 240;
        return {"resize to " + std::to_string(width) + " x " + std::to_string(height),
                [this, width, height] { h_.stage->resize(width, height); }};
    }

    Action dropFile() {
        const QString file = chance(0.8) ? photos_[random_() % photos_.size()] : broken_;
        return {"drop " + file.section('/', -1).toStdString(), [this, file] { h_.fileDrops.drop({file}); }};
    }

    // A press held long enough to compare, somewhere on the photo or anywhere, now and then
    // trembling a little or moving off while held.
    Action holdStill() {
        const QRectF photo = h_.mainView().imageView()->bounds(nullptr);
        const QPointF at = chance(0.7) && !photo.isEmpty() ? QPointF(between(photo.left(), photo.right()),
                                                                     between(photo.top(), photo.bottom()))
                                                           : anywhere();
        const double ms = between(300, 900);
        const QPointF by = chance(0.3) ? QPointF(between(-20, 20), between(-20, 20)) : QPointF();
        return {"hold at " + describe(at) + " for " + std::to_string(int(ms)) + " ms, moving by " +
                    describe(by),
                [this, at, ms, by] {
                    h_.stage->movePointer(at);
                    h_.stage->pressPointer(at);
                    h_.clock.advance(ms / 2);
                    h_.stage->movePointer(at + by);
                    h_.clock.advance(ms / 2);
                    h_.stage->releasePointer(at + by);
                }};
    }

    // Down, with a repeat or two, or let go: whatever comes between happens while it is held.
    Action compareKey() {
        if (compareKeyDown_) {
            compareKeyDown_ = false;
            return {"let go of the compare key",
                    [this] { h_.stage->releaseKey(lumeno::view::ImageView::COMPARE_KEY); }};
        }
        compareKeyDown_ = true;
        const int repeats = pick({2, 1, 1});
        return {"hold the compare key down", [this, repeats] {
                    h_.stage->pressKey(lumeno::view::ImageView::COMPARE_KEY, QStringLiteral("\\"));
                    for (int i = 0; i < repeats; ++i)
                        h_.stage->pressKey(lumeno::view::ImageView::COMPARE_KEY, QStringLiteral("\\"), {},
                                           true);
                }};
    }

    // Long enough for timers: the delayed sharpening, the saving pause, menus sliding in.
    Action pause() {
        const double ms = between(100, 2500);
        return {"wait " + std::to_string(int(ms)) + " ms", [this, ms] { h_.clock.advance(ms); }};
    }

    AppHarness& h_;
    std::mt19937_64 random_;
    QStringList photos_;
    QString broken_;
    int pendingPicks_ = 0;
    bool compareKeyDown_ = false;
};

} // namespace flows
