#pragma once

#include <string_view>

namespace recipe {

// The names by which a recorded step says which tool made it. Each equals the application's tool
// id for that tool, so a recipe reads in the words the rest of the program uses; the picture
// layer cannot include the application's table, and a test holds the two together. The import's
// delayed sharpening is no tool and has a name of its own.
struct ToolIds {
    static constexpr std::string_view IMPORT_SHARPENING = "importSharpening";
    static constexpr std::string_view EFFECTS = "effects";
    static constexpr std::string_view CROP = "crop";
    static constexpr std::string_view ROTATE = "rotate";
    static constexpr std::string_view BRIGHTNESS = "brightness";
    static constexpr std::string_view COLOR = "color";
    static constexpr std::string_view RED_EYE = "redEye";
    static constexpr std::string_view BLEMISH = "blemish";
    static constexpr std::string_view SHARPNESS_BLUR = "Sharpness / Blur";
    static constexpr std::string_view VINTAGE = "Vintage";
    static constexpr std::string_view ADV_VIGNETTE = "Advanced Vignette";
    static constexpr std::string_view ADV_SEPIA = "Advanced Sepia";
    static constexpr std::string_view CHANNELS = "RGB Channels";
};

} // namespace recipe
