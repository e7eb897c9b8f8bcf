/*
 * Describes the sepia, vignette and vintage dialogs as data, so that one set of parameterised
 * tests can run over all of them. Each case builder fills a ToneDialogCase with functions that
 * construct the dialog, read its sliders and values through the abstract base, and run the
 * matching picture tool directly. Tests compare a dialog's working bitmap with what expected()
 * computes from the same source and values. Sliders, parameters, labels, defaults and fixed rows
 * are matched by index, so their order must agree within a case.
 */
#pragma once

#include "lumeno/components/Slider.h"
#include "lumeno/data/ToolTypes.h"
#include "lumeno/dialogs/SepiaDialog.h"
#include "lumeno/dialogs/VignetteDialog.h"
#include "lumeno/dialogs/VintageDialog.h"
#include "picture/tools/SepiaTone.h"
#include "picture/tools/VignetteTone.h"
#include "picture/tools/VintageTone.h"
#include "platform/display/BitmapView.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace tone_dialogs {

using Sliders = std::vector<std::shared_ptr<lumeno::components::Slider>>;
using Parameters = std::vector<double>;

// One tone dialog as the tests drive it: how it is built, its sliders and parameters in row
// order, and the picture library's preview for a set of parameters, to check its pixels against.
struct ToneDialogCase {
    // Also becomes the last part of the test name, where GoogleTest accepts only unique names
    // without spaces or punctuation.
    const char* name;
    // Finds the row in the advanced tools list and ends the expected "page" report, so it is the
    // row's label as well as an id.
    const char* toolId;
    std::function<std::shared_ptr<lumeno::dialogs::AbstractToolDialog>(
        platform::motion::FrameClock&, std::shared_ptr<platform::display::BitmapView>)>
        build;
    std::function<Sliders(const lumeno::dialogs::AbstractToolDialog&)> sliders;
    std::function<Parameters(const lumeno::dialogs::AbstractToolDialog&)> parameters;
    // Takes the values in the same order as parameters returns them.
    std::function<void(raster::BitmapData& target, const raster::BitmapData& source, const Parameters&)>
        preview;
    QString title;
    int width;
    int tabletWidth;
    int height;
    std::vector<QString> labels;
    Parameters defaults;
    // Fixed slider rows; none means stacked one below the other.
    std::vector<double> rowsY;
    // Otherwise the first preview waits for the first timer tick.
    bool previewsAtOnce;

    // The library's preview of source with these parameters, as a new bitmap.
    raster::BitmapPtr expected(const raster::BitmapData& source, const Parameters& parameters) const {
        // Same size and transparency as the source, so a pixel comparison with a dialog's bitmap
        // differs only through the tone.
        auto result =
            std::make_shared<raster::BitmapData>(source.width(), source.height(), source.transparent());
        preview(*result, source, parameters);
        return result;
    }
};

// Returns the base type, so each instance has the one signature that ToneDialogCase::build stores.
// Ownership of the display pointer moves on into the dialog.
template <class Dialog>
std::shared_ptr<lumeno::dialogs::AbstractToolDialog>
build(platform::motion::FrameClock& clock, std::shared_ptr<platform::display::BitmapView> display) {
    return std::make_shared<Dialog>(clock, std::move(display));
}

inline ToneDialogCase sepiaCase() {
    using lumeno::dialogs::SepiaDialog;
    return {"Sepia",
            lumeno::data::ToolTypes::ADV_SEPIA,
            build<SepiaDialog>,
            [](const auto& d) {
                // A reference cast throws std::bad_cast when the case is paired with a dialog of
                // another type, so a mix-up fails the test instead of reading the wrong members.
                const auto& s = dynamic_cast<const SepiaDialog&>(d);
                return Sliders{s.colorSlider(), s.contrastSlider(), s.offsetSlider()};
            },
            [](const auto& d) {
                const auto& s = dynamic_cast<const SepiaDialog&>(d);
                return Parameters{s.color(), s.contrast(), s.offset()};
            },
            [](raster::BitmapData& target, const raster::BitmapData& source, const Parameters& p) {
                // The indices follow the list above: p[0] is color, p[1] contrast, p[2] offset.
                // Reordering one without the other would compare against the wrong tone.
                tools::SepiaTone::apply(target, source, p[0], p[1], p[2]);
            },
            "Advanced Sepia",
            300,
            500,
            300,
            {"Color", "Contrast", "Offset"},
            {0.3, 0.35, 0.65},
            {40, 100, 160},
            false};
}

// Shares the sepia case's size and fixed rows at 40, 100 and 160, and likewise shows no tone until
// the first timer tick.
inline ToneDialogCase vignetteCase() {
    using lumeno::dialogs::VignetteDialog;
    return {"Vignette",
            lumeno::data::ToolTypes::ADV_VIGNETTE,
            build<VignetteDialog>,
            [](const auto& d) {
                const auto& v = dynamic_cast<const VignetteDialog&>(d);
                return Sliders{v.innerSlider(), v.outerSlider(), v.strengthSlider()};
            },
            [](const auto& d) {
                const auto& v = dynamic_cast<const VignetteDialog&>(d);
                return Parameters{v.inner(), v.outer(), v.strength()};
            },
            [](raster::BitmapData& target, const raster::BitmapData& source, const Parameters& p) {
                tools::VignetteTone::apply(target, source, p[0], p[1], p[2]);
            },
            "Advanced Vignette",
            300,
            500,
            300,
            {"Inner Size", "Outer Size", "Strength"},
            {0.25, 0.75, 0.5},
            {40, 100, 160},
            false};
}

// Differs from the other two in layout and timing: it is 320 high, its empty row list makes the
// tests add up slider heights instead, and its first preview must be there as soon as the dialog
// opens.
inline ToneDialogCase vintageCase() {
    using lumeno::dialogs::VintageDialog;
    return {"Vintage",
            lumeno::data::ToolTypes::VINTAGE,
            build<VintageDialog>,
            [](const auto& d) {
                const auto& v = dynamic_cast<const VintageDialog&>(d);
                return Sliders{v.ageSlider(), v.vignetteSlider(), v.grainSlider()};
            },
            [](const auto& d) {
                const auto& v = dynamic_cast<const VintageDialog&>(d);
                return Parameters{v.age(), v.vignette(), v.grain()};
            },
            // A fresh tone lays the same grain as the dialog's: its texture comes from a fixed seed.
            [](raster::BitmapData& target, const raster::BitmapData& source, const Parameters& p) {
                // Built on the first call and reused for later previews, so its texture is made
                // only once per test run.
                static const tools::VintageTone tone;
                tone.apply(target, source, p[0], p[1], p[2]);
            },
            "Vintage Photo",
            300,
            500,
            320,
            {"Age", "Vignette", "Film Grain"},
            {0.35, 0.4, 0.75},
            {},
            true};
}

// Failures name the dialog rather than dump the case's bytes.
inline void PrintTo(const ToneDialogCase& c, std::ostream* out) {
    *out << c.name;
}

// Both test suites draw from this list, so a case added here runs through the dialog tests and the
// flow tests alike.
inline std::vector<ToneDialogCase> toneDialogCases() {
    return {sepiaCase(), vignetteCase(), vintageCase()};
}

// Gives readable names such as Tools/ToneDialogs.AreWiderOnATablet/Sepia in place of a bare index.
inline std::string caseName(const testing::TestParamInfo<ToneDialogCase>& info) {
    return info.param.name;
}

} // namespace tone_dialogs
