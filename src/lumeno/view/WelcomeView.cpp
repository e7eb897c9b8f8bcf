/*
 * Creates the welcome art once; if the asset is missing or no Clip, the view stays empty and art()
 * null.
 */
#include "lumeno/view/WelcomeView.h"

#include "kit/assets/Assets.h"
#include "platform/display/Clip.h"

namespace lumeno::view {

WelcomeView::WelcomeView()
    : art_(std::dynamic_pointer_cast<platform::display::Clip>(assets::Assets::create("WelcomeTextAssets"))) {
    if (!art_)
        return;
    art_->gotoAndStop(1);
    addChild(art_);
}

} // namespace lumeno::view
