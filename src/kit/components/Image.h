#pragma once

#include "platform/display/BitmapView.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "raster/BitmapData.h"

#include <memory>

namespace components {

// Shows one picture in a box, scaled uniformly and centred: with clipEdges it covers the box and
// nothing outside the box shows; without, it fits inside the box. A picture is never drawn
// larger than twice its pixel size. Scaling is the inner bitmap's display transform; the
// picture's pixels are never resampled. The component does not own the picture's meaning: its
// holder keeps it, the component only shares it for display.
class Image : public platform::display::Container {
public:
    static constexpr double UNSET = -1;
    static constexpr double MAXIMUM_SCALE = 2;

    Image();

    // The box; UNSET until given. A box side that is not positive when a picture is set takes
    // the picture's displayed side.
    void setSize(double width, double height);
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    // Set one side of the box; reading width and height gives the displayed size.
    void setWidth(double width) override;
    void setHeight(double height) override;

    bool clipEdges() const { return clipEdges_; }
    void setClipEdges(bool clipEdges);
    // Applies to pictures set from now on.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing) { smoothing_ = smoothing; }

    // The picture shown, or nullptr.
    raster::BitmapPtr bitmapData() const;
    // Shows the picture at once and lays out; nullptr empties the component.
    void setBitmapData(raster::BitmapPtr bitmap);
    // The inner bitmap, or nullptr while empty. Its scale and position are the fit; it may be
    // given another picture of the same size without a new layout. Its width and height are cut
    // by the mask: the whole picture's displayed size is its pixel size times its scale.
    const std::shared_ptr<platform::display::BitmapView>& bitmap() const { return bitmap_; }

private:
    void layout();
    bool hasBox() const { return boxWidth_ > 0 && boxHeight_ > 0; }
    void takeUnsetBoxFromPicture();
    void drawMask();
    void drawShim();
    void fitBitmap();
    void clipToBox();

    double boxWidth_ = UNSET;
    double boxHeight_ = UNSET;
    bool clipEdges_ = true;
    bool smoothing_ = true;
    std::shared_ptr<platform::display::BitmapView> bitmap_;
    std::shared_ptr<platform::display::Shape> mask_;
};

} // namespace components
