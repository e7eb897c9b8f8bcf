#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/ImageView.h"

namespace lumeno::dialogs {
class ToolFrame;
}

namespace lumeno::view {

class MainView;

// Keeps the image view showing the model's current bitmap, and answers its "compare" with the
// picture to compare: the open tool's untouched source, labelled "Before", or else the photo as
// imported (the first history entry), labelled "Original". The model hears nothing of it.
class ImageViewMediator : public MediatorOf<ImageView> {
public:
    static constexpr const char* ORIGINAL = "Original";
    static constexpr const char* BEFORE = "Before";

    using MediatorOf::MediatorOf;
    void onRegister() override;

private:
    void compare();
    const MainView* host();
    const dialogs::ToolFrame* openTool();
    double freeTop();
};

} // namespace lumeno::view
