#pragma once

#include "picture/recipe/Step.h"

#include <cstddef>

namespace lumeno::model {

// A guess of how long a step takes to replay on a picture of so many pixels, in milliseconds on
// one core of a desktop machine of the day (replay_step in bench/HistoryBenchmark.cpp). The history
// keeps the slow steps' pictures and decides from it whether a recompute fits in a frame; a guess
// wrong by half changes neither pixels nor outcomes, only which entries are kept and where the
// work runs.
class StepCost {
public:
    static double milliseconds(const recipe::Step& step, std::size_t pixels);
};

} // namespace lumeno::model
