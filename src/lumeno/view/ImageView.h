#pragma once

#include "lumeno/view/AbstractView.h"
#include "raster/BitmapData.h"

#include <string>

namespace lumeno::view {

// Shows the current photo fitted to the workspace; its crop and circle modes serve the tools.
class ImageView : public AbstractView {
public:
    static constexpr const char* NORMAL_MODE = "normalMode";
    static constexpr const char* CROP_MODE = "cropMode";
    static constexpr const char* CIRCLE_MODE = "circleMode";

    const raster::BitmapPtr& bitmapData() const { return bitmapData_; }
    void setBitmapData(raster::BitmapPtr bitmap);

    const std::string& mode() const { return mode_; }
    void setMode(const std::string& mode);

private:
    raster::BitmapPtr bitmapData_;
    std::string mode_ = NORMAL_MODE;
};

} // namespace lumeno::view
