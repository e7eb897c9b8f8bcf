#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/view/ImageView.h"

namespace lumeno::view {

// Keeps the image view showing the model's current bitmap.
class ImageViewMediator : public MediatorOf<ImageView> {
public:
    using MediatorOf::MediatorOf;
    void onRegister() override;
};

} // namespace lumeno::view
