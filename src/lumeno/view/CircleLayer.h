#pragma once

#include "picture/utils/CircleMark.h"
#include "platform/display/Container.h"

#include <cstdint>
#include <vector>

namespace lumeno::view {

// The circle marks of the image view's circle mode, in the photo's pixel grid: one unit is one
// pixel of the displayed photo. Each mark is a faint disc with a brighter dot in its middle.
class CircleLayer : public platform::display::Container {
public:
    static constexpr std::uint32_t DISC_COLOR = 0x4DFFFFFF;
    static constexpr std::uint32_t DOT_COLOR = 0xB3FFFFFF;

    // A mark of radius r whose bounding square starts at (x, y); it is not clamped to the photo.
    void addMark(double x, double y, double radius);
    // The number of marks left; 0 when there was none.
    int removeTopMark();
    void removeAllMarks();
    // Oldest first.
    const std::vector<utils::CircleMark>& marks() const { return marks_; }

private:
    std::vector<utils::CircleMark> marks_;
};

} // namespace lumeno::view
