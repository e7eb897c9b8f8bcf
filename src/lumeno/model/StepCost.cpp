#include "lumeno/model/StepCost.h"

#include <variant>

namespace lumeno::model {

namespace {

// Milliseconds a megapixel, by step kind.
struct PerMegapixel {
    double operator()(const recipe::ImportSharpeningStep&) const { return 6; }
    // Each check lays one effect on top; an uncheck of an older one starts again from the photo.
    double operator()(const recipe::EffectsStep& step) const { return 1 + 8 * double(step.toggles.size()); }
    double operator()(const recipe::CropStep&) const { return 1; }
    double operator()(const recipe::RotationStep& step) const { return 1 + 2 * double(step.actions.size()); }
    double operator()(const recipe::BrightnessStep&) const { return 2; }
    double operator()(const recipe::ColorStep&) const { return 3; }
    double operator()(const recipe::RedEyeStep&) const { return 2; }
    double operator()(const recipe::BlemishStep& step) const { return 1 + 0.5 * double(step.marks.size()); }
    double operator()(const recipe::SharpnessStep&) const { return 10; }
    double operator()(const recipe::VintageStep&) const { return 12; }
    double operator()(const recipe::VignetteStep&) const { return 5; }
    double operator()(const recipe::SepiaStep&) const { return 3; }
    double operator()(const recipe::ChannelsStep&) const { return 2; }
};

} // namespace

double StepCost::milliseconds(const recipe::Step& step, std::size_t pixels) {
    return std::visit(PerMegapixel{}, step) * double(pixels) / 1e6;
}

} // namespace lumeno::model
