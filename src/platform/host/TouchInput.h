#pragma once

#include <QPointF>
#include <vector>

namespace platform::display {
class Stage;
} // namespace platform::display

namespace platform::host {

// Turns the fingers on a touch screen into the stage's own input, so that everything built on
// pointer presses works from a finger as it does from a mouse.
//
// The first finger down presses the pointer where it lands; while fingers stay down the pointer
// follows the movement of their centre, so two fingers dragged together pan as one finger
// does, and a finger landing or lifting makes no jump. Once a second finger lands the press
// ends without a click, and the spread of the first two fingers gives pinch steps: each time it
// has grown or shrunk by STEP since the last step (the mean of the horizontal and vertical
// ratios), the stage hears one pinch with those ratios at the fingers' centre. An axis along
// which the fingers lie too close together to measure takes the ratio of their distance. The
// pointer is released when the last finger lifts, and then hovers over nothing.
class TouchInput {
public:
    static constexpr double STEP = 0.04;

    struct Finger {
        int id;
        QPointF position; // stage units
    };

    explicit TouchInput(display::Stage& stage) : stage_(stage) {}

    // The fingers down after a touch event, the ones that lifted left out.
    void touch(const std::vector<Finger>& fingers);
    // The system took the touches away: the press ends without a click.
    void cancel();

private:
    struct Spread {
        int first = -1;
        int second = -1;
        QPointF span; // second − first
        QPointF centre;
    };

    void press(const std::vector<Finger>& fingers);
    void follow(const std::vector<Finger>& fingers);
    void release();
    void pinch(const std::vector<Finger>& fingers);
    static Spread spreadOf(const std::vector<Finger>& fingers);

    display::Stage& stage_;
    bool pressed_ = false;
    QPointF pointer_;
    QPointF centre_;
    std::vector<int> ids_;
    Spread spread_;
};

} // namespace platform::host
