#pragma once

#include "platform/display/Stage.h"
#include "platform/host/TouchInput.h"
#include "platform/services/FileDropSource.h"

#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>

class QNativeGestureEvent;
class QTouchEvent;

namespace platform::host {

// The application's one window. It turns Qt input (mouse, a touch screen's fingers through
// TouchInput, wheel, a touchpad's pinch, key presses and releases) into stage input and paints the
// stage, one stage unit per physical pixel, only when something changed and only where (the
// stage's damage()), at most once per tick of the stage's clock. The stage takes the window's size
// in physical pixels and the screen's physical pixels per inch (whatever the device pixel ratio,
// so the view scale depends on the screen alone); closing the window quits the application.
//
// Local image files dropped on the window, one or several, go to the file drop handler in the
// order they were dragged, without whatever else came with them (folders, remote links, other
// kinds of files); a drag that carries no local image file is refused while it is dragged.
class HostWindow : public QWidget, public services::FileDropSource {
public:
    explicit HostWindow(std::shared_ptr<display::Stage> stage, QWidget* parent = nullptr);
    ~HostWindow() override;

    display::Stage& stage() const { return *stage_; }

    void setFileDropHandler(FileDropHandler handler) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointF toStage(QPointF widgetPosition) const;
    QRegion toWidget(const QRegion& stageRegion) const;
    void updateStageSize();
    void updateDotsPerInch();
    bool handleGesture(QNativeGestureEvent* event);
    bool handleTouch(QTouchEvent* event);
    void releaseHeldKeys();

    std::shared_ptr<display::Stage> stage_;
    TouchInput touch_;
    FileDropHandler fileDropHandler_;
    // The keys down, by the scan code that pressed them, each with the key its press named.
    std::map<quint32, int> heldKeys_;
};

} // namespace platform::host
