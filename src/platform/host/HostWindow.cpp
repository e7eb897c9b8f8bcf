#include "platform/host/HostWindow.h"

#include "platform/host/ScreenPainter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGestureEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace platform::host {

namespace {

// Judged by name, as the file dialog's filter does; a file that is not what its name says is
// left to the import, like one chosen in the dialog.
bool isImageFile(const QFileInfo& file) {
    return file.isFile() &&
           QImageReader::supportedImageFormats().contains(file.suffix().toLower().toLatin1());
}

// The paths of the image files a drag carries, in its order.
QStringList droppedImagePaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (isImageFile(file))
            paths << file.absoluteFilePath();
    }
    return paths;
}

} // namespace

HostWindow::HostWindow(std::shared_ptr<display::Stage> stage, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)) {
    // The tree paints every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    grabGesture(Qt::PinchGesture);
    setAcceptDrops(true);
    // The clock ticks whether or not anything moves; painting happens only after a change, and
    // only where it changed.
    stage_->clock().setPaintHandler([this] {
        if (stage_->needsPaint())
            update(toWidget(stage_->damage()));
    });
}

HostWindow::~HostWindow() {
    stage_->clock().setPaintHandler(nullptr);
}

bool HostWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Ignored touches come back as synthesised mouse events; the gesture recogniser has
        // already seen them.
        event->ignore();
        return false;
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return handleGesture(event);
    case QEvent::ScreenChangeInternal:
        updateStageSize();
        updateDotsPerInch();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool HostWindow::handleGesture(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* native = static_cast<QNativeGestureEvent*>(event);
        if (native->gestureType() != Qt::ZoomNativeGesture)
            return QWidget::event(event);
        const double scale = 1.0 + native->value();
        stage_->pinch(toStage(native->position()), scale, scale);
        return true;
    }
    auto* gestures = static_cast<QGestureEvent*>(event);
    auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
    if (!pinch)
        return QWidget::event(event);
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
        const QPointF centre = mapFromGlobal(pinch->centerPoint());
        const double scale = pinch->scaleFactor();
        stage_->pinch(toStage(centre), scale, scale);
    }
    gestures->accept(pinch);
    return true;
}

void HostWindow::paintEvent(QPaintEvent* event) {
    // Taken before painting, which moves every object's painted place to where it is now.
    const QRegion damage = toWidget(stage_->damage());
    {
        // Qt clips the painter to the event's region. Stage units are physical pixels; the
        // widget's painter works in device-independent ones.
        QPainter painter(this);
        const double ratio = devicePixelRatioF();
        paintStageForScreen(painter, *stage_, event->rect(), QTransform::fromScale(1 / ratio, 1 / ratio));
    }
    // What changed between the request and this paint, outside the region Qt asked for.
    const QRegion left = damage - event->region();
    if (!left.isEmpty())
        update(left);
}

void HostWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateStageSize();
}

void HostWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateDotsPerInch();
    updateStageSize();
}

void HostWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

void HostWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        stage_->pressPointer(toStage(event->position()), event->modifiers());
}

void HostWindow::mouseMoveEvent(QMouseEvent* event) {
    stage_->movePointer(toStage(event->position()), event->modifiers());
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        stage_->releasePointer(toStage(event->position()), event->modifiers());
}

void HostWindow::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    stage_->turnWheel(toStage(event->position()), delta, event->modifiers());
    event->accept();
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
    stage_->pressKey(event->key(), event->text(), event->modifiers());
}

void HostWindow::setFileDropHandler(FileDropHandler handler) {
    fileDropHandler_ = std::move(handler);
}

void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (fileDropHandler_ && !droppedImagePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void HostWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedImagePaths(event->mimeData());
    if (!fileDropHandler_ || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A copy: the handler may replace itself while it runs.
    const FileDropHandler handler = fileDropHandler_;
    handler(paths);
}

QRegion HostWindow::toWidget(const QRegion& stageRegion) const {
    const double ratio = devicePixelRatioF();
    if (ratio == 1)
        return stageRegion;
    QRegion result;
    for (const QRect& rect : stageRegion)
        result += QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio).toAlignedRect();
    return result;
}

QPointF HostWindow::toStage(QPointF widgetPosition) const {
    return widgetPosition * devicePixelRatioF();
}

void HostWindow::updateStageSize() {
    const double ratio = devicePixelRatioF();
    stage_->resize(static_cast<int>(std::lround(width() * ratio)),
                   static_cast<int>(std::lround(height() * ratio)));
}

void HostWindow::updateDotsPerInch() {
    if (QScreen* screen = this->screen())
        stage_->setDotsPerInch(screen->physicalDotsPerInch());
}

} // namespace platform::host
