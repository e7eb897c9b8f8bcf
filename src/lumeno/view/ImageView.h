#pragma once

#include "lumeno/view/AbstractView.h"
#include "lumeno/view/HoldGesture.h"
#include "picture/utils/CircleMark.h"
#include "platform/events/EventDispatcher.h"
#include "raster/BitmapData.h"
#include "raster/Rect.h"

#include <QString>
#include <Qt>
#include <memory>
#include <string>
#include <vector>

namespace components {
class Image;
}
namespace platform::display {
class BitmapView;
class ScrollPane;
} // namespace platform::display

namespace lumeno::view {

// The kit's fitted picture; inside lumeno, `components` names lumeno::components.
using ::components::Image;

class CircleLayer;
class CompareLabel;
class CropLayer;

// Shows the current photo fitted to the workspace and lets the user zoom it (wheel and pinch
// anywhere on the stage, 0.05 a step, 1 to 4) and pan it when it is larger than the view. Crop
// mode lays the crop overlay over the photo and reports the chosen rectangle in photo pixels;
// circle mode turns each tap into a circle mark in the photo's pixel grid ("circleAdded").
//
// Holding the photo still (normal mode only: crop and circle mode keep their presses) or holding
// the backslash key raises "compare", which the mediator answers with showCompared; letting go
// shows the current picture again. The current picture, its zoom, pan and layers stay as they
// are underneath meanwhile, untouched, so whatever a tool does to it goes on unseen and shows at
// the release.
class ImageView : public AbstractView {
public:
    static constexpr const char* NORMAL_MODE = "normalMode";
    static constexpr const char* CROP_MODE = "cropMode";
    static constexpr const char* CIRCLE_MODE = "circleMode";
    static constexpr double ZOOM_STEP = 0.05;
    static constexpr double MIN_ZOOM = 1;
    static constexpr double MAX_ZOOM = 4;
    static constexpr int COMPARE_KEY = Qt::Key_Backslash;
    // How far a press may travel, in view units at view scale 1, and still become a hold.
    static constexpr double HOLD_TRAVEL = 8;
    // The label's distance from the view's top, in view units at view scale 1.
    static constexpr double LABEL_TOP = 12;

    ImageView();
    ~ImageView() override;

    // The bitmap the image component shows, or none. Writing fits it to the view.
    raster::BitmapPtr bitmapData() const;
    void setBitmapData(raster::BitmapPtr bitmap);
    // The display bitmap: position and displayed size inside the component, and the pixels.
    // Tools preview on it.
    std::shared_ptr<platform::display::BitmapView> bitmap() const;
    const std::shared_ptr<Image>& mainImage() const { return mainImage_; }

    // Shows the picture, labelled, in place of the current one while the hold that raised
    // "compare" lasts: at the current zoom and pan when it has the current picture's size, else
    // fitted as a photo of its own size would be at zoom 1. The label stands below freeTop, the
    // height a menu covers at the view's top. Ignored when nothing holds.
    void showCompared(raster::BitmapPtr picture, const QString& label, double freeTop = 0);
    // Shows the current picture again; the hold is over, so comparing again takes a new one.
    // A new picture or mode ends the comparison too.
    void stopComparing();
    bool isComparing() const { return comparing_; }
    // The picture on screen: the compared one while comparing, else the display bitmap's.
    raster::BitmapPtr shownBitmapData() const;
    const std::shared_ptr<Image>& comparedImage() const { return comparedImage_; }
    const std::shared_ptr<CompareLabel>& compareLabel() const { return compareLabel_; }

    const std::string& mode() const { return mode_; }
    void setMode(const std::string& mode);
    bool zoomEnabled() const { return zoomEnabled_; }
    double zoom() const;
    // Ignored while zooming is disabled, unless z is 1; clamped to 1 .. 4.
    void setZoom(double z);

    int brushSize() const { return brushSize_; }
    void setBrushSize(int size) { brushSize_ = size; }
    int cropPadding() const { return cropPadding_; }

    // The crop window in photo pixels, truncated toward zero; meant for crop mode (zoom 1).
    raster::Rect cropBounds() const;
    // The circle marks, oldest first, in photo pixels.
    std::vector<utils::CircleMark> circleList() const;
    // New: the red-eye mask of the marks (tools::RedEyeCorrection::renderMask) at the photo's
    // pixel size; none without a photo.
    raster::BitmapPtr redEyeData() const;
    // Removes the newest mark; the number left.
    int removeTopCircle();

    void setSize(double width = 0, double height = 0) override;

    const std::shared_ptr<platform::display::ScrollPane>& scrollPane() const { return pane_; }
    const std::shared_ptr<platform::display::Container>& imageContainer() const { return imageContainer_; }
    const std::shared_ptr<CropLayer>& cropLayer() const { return cropLayer_; }
    const std::shared_ptr<CircleLayer>& circleLayer() const { return circleLayer_; }

private:
    QRectF photoRect() const;
    void startCropMode();
    void startCircleMode();
    void layCircleLayer();
    void placeCircle(platform::events::Event& event);
    void listenToStage();
    void stopListeningToStage();
    void zoomStep(bool in);
    void pressToCompare(platform::events::Event& event);
    void holdToCompare();
    void keyToCompare(platform::events::Event& event, bool down);
    void letGoOfCompare();
    void layCompared();

    std::string mode_ = NORMAL_MODE;
    bool zoomEnabled_ = true;
    bool placingCircles_ = false;
    int brushSize_ = 35;
    int cropPadding_ = 35;
    std::shared_ptr<Image> mainImage_;
    std::shared_ptr<platform::display::Container> imageContainer_;
    std::shared_ptr<platform::display::ScrollPane> pane_;
    std::shared_ptr<CropLayer> cropLayer_;
    std::shared_ptr<CircleLayer> circleLayer_;
    std::weak_ptr<platform::display::DisplayObject> stageSource_;
    std::vector<platform::events::ListenerId> stageListeners_;
    HoldGesture hold_;
    // Where the pane was scrolled when the press began: a press that pans never compares.
    QPointF pressScroll_;
    bool keyHeld_ = false;
    bool comparing_ = false;
    double freeTop_ = 0;
    std::shared_ptr<Image> comparedImage_;
    std::shared_ptr<CompareLabel> compareLabel_;
};

} // namespace lumeno::view
