#include "lumeno/model/StepCost.h"

#include <variant>

namespace lumeno::model {

namespace {

// Milliseconds a megapixel on one core, by step kind.
struct PerMegapixel {
    double operator()(const recipe::ImportSharpeningStep&) const { return 3; }
    // Each tap lays one effect on top, or takes one off; effects differ by a factor of two.
    double operator()(const recipe::EffectsStep& step) const { return 1 + 8 * double(step.toggles.size()); }
    double operator()(const recipe::CropStep&) const { return 0.3; }
    double operator()(const recipe::RotationStep& step) const {
        return 0.8 + 0.5 * double(step.actions.size());
    }
    double operator()(const recipe::BrightnessStep&) const { return 0.9; }
    double operator()(const recipe::ColorStep&) const { return 0.9; }
    double operator()(const recipe::RedEyeStep&) const { return 1.3; }
    double operator()(const recipe::BlemishStep&) const { return 0.3; }
    double operator()(const recipe::SharpnessStep&) const { return 2.2; }
    double operator()(const recipe::VintageStep&) const { return 10.5; }
    double operator()(const recipe::VignetteStep&) const { return 8.7; }
    double operator()(const recipe::SepiaStep&) const { return 1.2; }
    double operator()(const recipe::ChannelsStep&) const { return 1.3; }
};

} // namespace

double StepCost::milliseconds(const recipe::Step& step, std::size_t pixels) {
    return std::visit(PerMegapixel{}, step) * double(pixels) / 1e6;
}

} // namespace lumeno::model
