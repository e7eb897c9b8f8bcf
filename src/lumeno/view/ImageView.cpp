#include "lumeno/view/ImageView.h"

namespace lumeno::view {

void ImageView::setBitmapData(raster::BitmapPtr bitmap) {
    bitmapData_ = std::move(bitmap);
}

void ImageView::setMode(const std::string& mode) {
    mode_ = mode;
}

} // namespace lumeno::view
