#pragma once

#include "platform/display/Stage.h"
#include "platform/services/FileDropSource.h"

#include <QRegion>
#include <QWidget>
#include <memory>

namespace platform::host {

// The application's one window. It turns Qt input (mouse, touch through Qt's mouse synthesis,
// wheel, pinch gestures, keys) into stage input and paints the stage, one stage unit per
// physical pixel, only when something changed and only where (the stage's damage()), at most
// once per tick of the stage's clock. The stage takes the window's size in physical pixels and
// the screen's dots per inch; closing the window quits the application.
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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointF toStage(QPointF widgetPosition) const;
    QRegion toWidget(const QRegion& stageRegion) const;
    void updateStageSize();
    void updateDotsPerInch();
    bool handleGesture(QEvent* event);

    std::shared_ptr<display::Stage> stage_;
    FileDropHandler fileDropHandler_;
};

} // namespace platform::host
