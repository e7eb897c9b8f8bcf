#include "lumeno/data/ToolTypes.h"
#include "picture/recipe/ToolIds.h"

#include <gtest/gtest.h>

namespace {

using lumeno::data::ToolTypes;
using recipe::ToolIds;

// The picture layer keeps its own copy of the tool ids it records steps under; a renamed tool
// would otherwise write recipes that no longer say which tool made them.
TEST(RecipeToolIdsTest, EveryRecordedToolIsNamedByItsApplicationId) {
    const std::pair<std::string_view, std::string_view> ids[] = {
        {ToolIds::EFFECTS, ToolTypes::EFFECTS},     {ToolIds::CROP, ToolTypes::CROP},
        {ToolIds::ROTATE, ToolTypes::ROTATE},       {ToolIds::BRIGHTNESS, ToolTypes::BRIGHTNESS},
        {ToolIds::COLOR, ToolTypes::COLOR},         {ToolIds::RED_EYE, ToolTypes::RED_EYE},
        {ToolIds::BLEMISH, ToolTypes::BLEMISH},     {ToolIds::SHARPNESS_BLUR, ToolTypes::SHARPNESS_BLUR},
        {ToolIds::VINTAGE, ToolTypes::VINTAGE},     {ToolIds::ADV_VIGNETTE, ToolTypes::ADV_VIGNETTE},
        {ToolIds::ADV_SEPIA, ToolTypes::ADV_SEPIA}, {ToolIds::CHANNELS, ToolTypes::CHANNELS},
    };
    for (const auto& [recorded, application] : ids)
        EXPECT_EQ(recorded, application);
}

} // namespace
