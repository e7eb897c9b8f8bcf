#pragma once

#include "picture/recipe/Scale.h"
#include "picture/recipe/Step.h"
#include "raster/BitmapData.h"

#include <vector>

namespace tools {
class RotationSteps;
}

namespace recipe {

// Turns recorded steps back into pixels through the very tool functions the dialogs call, each
// setting measured in pixels multiplied by the scale: crop rectangles, mark centres and radii,
// blur and sharpen amounts, the import sharpening's strength, vignette radii and blemish cores.
// At Scale{1, 1} a step on the picture it was recorded on gives, byte for byte, the picture the
// dialog handed over.
//
// Everything here is new from source: the given picture is never written, so it may be a
// history entry that is still on show. Memory is the tools' own: a replay of the effects keeps
// one copy per effect checked on top, as the panel does.
class Replay {
public:
    // New: the picture after the one step.
    static raster::BitmapPtr apply(const Step& step, const raster::BitmapPtr& picture, Scale scale = {});
    // New: the picture after every step in order (a copy of it when there is none). A rotation
    // that ends sideways exchanges the scale's factors for the steps after it, whose positions
    // are in the turned picture's axes.
    static raster::BitmapPtr apply(const std::vector<Step>& steps, const raster::BitmapPtr& picture,
                                   Scale scale = {});
    // The same, in place: the picture is the replay's own, and it and every picture between the
    // steps are reused as the copies of later steps or let go as soon as they are done with, so
    // a full-size replay holds about two pictures at a time (the effects' stack copies aside).
    static raster::BitmapPtr applyOwned(const std::vector<Step>& steps, raster::BitmapPtr picture,
                                        Scale scale = {});

    // One button of the rotation dialog on its steps. The dialog presses through here too, so
    // a recorded action and its replay cannot drift apart.
    static void press(RotationAction action, tools::RotationSteps& steps);

    // A mark of the recorded picture on the scaled one: its centre scales per axis, its diameter
    // by the smaller factor. Equal factors multiply each number alone, so Scale{1, 1} gives back
    // the very mark.
    static utils::CircleMark scaled(const utils::CircleMark& mark, Scale scale);
    // The crop window on the current picture, which is the recorded one at the scale: edges
    // rounded to the nearest pixel, an edge that lay on the recorded picture kept on the current
    // one, and an edge on the recorded picture's right or bottom border moved to the current
    // picture's, whose sides were rounded on their own. A window that reached past the recorded
    // picture (white there) reaches past the current one as far, scaled.
    static raster::Rect scaled(const CropStep& crop, Scale scale, int currentWidth, int currentHeight);

private:
    static raster::BitmapPtr replayAll(const std::vector<Step>& steps, raster::BitmapPtr current,
                                       const raster::BitmapData* kept, Scale scale);
};

} // namespace recipe
