#include "lumeno/Lumeno.h"

#include "lumeno/view/MainView.h"
#include "platform/display/Stage.h"

namespace lumeno {

namespace {
constexpr std::uint32_t BACKGROUND = 0x141517;
}

Lumeno::Lumeno(platform::display::Stage& stage, Services services) {
    // Without a worker, decoding and rendering run at once, in the call that asks for them.
    if (!services.work)
        services.work = std::make_shared<platform::services::InlineWork>();
    stage.setBackgroundColor(BACKGROUND);
    mainView_ = std::make_shared<view::MainView>(stage.clock());
    mainContext_ = std::make_unique<MainContext>(mainView_, std::move(services));
    stage.addChild(mainView_);
}

Lumeno::~Lumeno() {
    if (platform::display::Container* parent = mainView_->parent())
        parent->removeChild(*mainView_);
}

} // namespace lumeno
