/*
 * Fits a picture into a box using an inner bitmap, a mask and a clip rectangle. The setters for
 * the box and for edge clipping store their value and run layout(), which redraws the mask and the
 * invisible touch area, sets the clip and then scales and centres the bitmap. setBitmapData()
 * fills in missing box sides first, then runs the same layout.
 */
#include "kit/components/Image.h"

#include <algorithm>

namespace components {

Image::Image() : mask_(std::make_shared<platform::display::Shape>()) {
    mask_->setName("mask");
}

void Image::setSize(double width, double height) {
    boxWidth_ = width;
    boxHeight_ = height;
    layout();
}

void Image::setWidth(double width) {
    boxWidth_ = width;
    layout();
}

void Image::setHeight(double height) {
    boxHeight_ = height;
    layout();
}

void Image::setClipEdges(bool clipEdges) {
    clipEdges_ = clipEdges;
    layout();
}

raster::BitmapPtr Image::bitmapData() const {
    return bitmap_ ? bitmap_->bitmapData() : nullptr;
}

void Image::setBitmapData(raster::BitmapPtr bitmap) {
    if (!bitmap) {
        // Nothing may keep showing a picture the component no longer reports.
        if (bitmap_)
            removeChild(*bitmap_);
        // The box sides stay as they are, so the next picture is fitted to the same box.
        bitmap_.reset();
        return;
    }
    if (!bitmap_)
        bitmap_ = std::make_shared<platform::display::BitmapView>();
    bitmap_->setMask(mask_);
    bitmap_->setBitmapData(std::move(bitmap));
    bitmap_->setSmoothing(smoothing_);
    addChild(mask_);
    addChild(bitmap_);
    if (boxWidth_ <= 0)
        boxWidth_ = bitmap_->bitmapData()->width() * bitmap_->scaleX();
    if (boxHeight_ <= 0)
        boxHeight_ = bitmap_->bitmapData()->height() * bitmap_->scaleY();
    layout();
    // The picture gives the component its size from now on, until the next layout.
    graphics().clear();
}

void Image::layout() {
    if (bitmap_)
        takeUnsetBoxFromPicture();
    // The mask must have the full box size before fitBitmap() trims it to the picture.
    drawMask();
    drawShim();
    clipToBox();
    if (bitmap_)
        fitBitmap();
}

void Image::takeUnsetBoxFromPicture() {
    if (boxWidth_ == UNSET)
        boxWidth_ = bitmap_->bitmapData()->width();
    if (boxHeight_ == UNSET)
        boxHeight_ = bitmap_->bitmapData()->height();
}

void Image::drawMask() {
    if (!hasBox() || (mask_->width() == boxWidth_ && mask_->height() == boxHeight_))
        return;
    // Any scale left from an earlier fit would distort a rectangle drawn in box units.
    mask_->setScale(1);
    auto& graphics = mask_->graphics();
    graphics.clear();
    graphics.beginFill(0x000000);
    graphics.drawRect(0, 0, boxWidth_, boxHeight_);
    graphics.endFill();
}

// Lets the whole box take touches where no picture is.
void Image::drawShim() {
    graphics().clear();
    if (!clipEdges_ || !hasBox())
        return;
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, boxWidth_, boxHeight_);
    graphics().endFill();
}

void Image::clipToBox() {
    if (clipEdges_ && hasBox())
        setClipRect(QRectF(0, 0, boxWidth_, boxHeight_));
    else
        setClipRect(std::nullopt);
}

void Image::fitBitmap() {
    const raster::BitmapData& picture = *bitmap_->bitmapData();
    const double scaleX = boxWidth_ / picture.width();
    const double scaleY = boxHeight_ / picture.height();
    // For a 200x50 picture in a 100x100 box the ratios are 0.5 and 2: with clipEdges_ it takes 2
    // and shows 400x100 at x = -150, without it 0.5 and shows 100x25 at y = 37.5.
    const double scale =
        std::min(MAXIMUM_SCALE, clipEdges_ ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY));
    bitmap_->setScale(scale);
    const double shownWidth = picture.width() * scale;
    const double shownHeight = picture.height() * scale;
    const double x = boxWidth_ / 2 - shownWidth / 2;
    const double y = boxHeight_ / 2 - shownHeight / 2;
    bitmap_->setPosition(x, y);
    // The mask is measured from the box origin, so it must reach the picture's far edge, margin
    // included, but not past the box: in the 100x25 case its height is 25 + 37.5 = 62.5.
    mask_->setWidth(std::min(shownWidth + std::max(x, 0.0), boxWidth_));
    mask_->setHeight(std::min(shownHeight + std::max(y, 0.0), boxHeight_));
}

} // namespace components
