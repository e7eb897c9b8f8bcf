#pragma once

namespace lumeno::data {

// The ids by which tools are named everywhere; the dropdown's ids are also its row texts and
// every id is the page name reported when the tool is chosen. view::ToolTable holds the rest of
// each tool's facts.
struct ToolTypes {
    static constexpr const char* EFFECTS = "effects";
    static constexpr const char* ADV_EFFECTS = "advancedEffects";
    static constexpr const char* CROP = "crop";
    static constexpr const char* ROTATE = "rotate";
    static constexpr const char* BRIGHTNESS = "brightness";
    static constexpr const char* COLOR = "color";
    static constexpr const char* RED_EYE = "redEye";
    static constexpr const char* BLEMISH = "blemish";
    static constexpr const char* SHARPNESS_BLUR = "Sharpness / Blur";
    static constexpr const char* VINTAGE = "Vintage";
    static constexpr const char* ADV_VIGNETTE = "Advanced Vignette";
    static constexpr const char* ADV_SEPIA = "Advanced Sepia";
    static constexpr const char* CHANNELS = "RGB Channels";
};

} // namespace lumeno::data
