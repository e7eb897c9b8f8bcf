#include "platform/host/HostWindow.h"

#include "platform/host/ScreenPainter.h"
#include "platform/services/photo/HeifDecoder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace platform::host {

namespace {

// Judged by name, as the file dialog's filter does; a file that is not what its name says is
// left to the import, like one chosen in the dialog. HEIF files are read by the photo decoder
// itself, not by a Qt plugin.
bool isImageFile(const QFileInfo& file) {
    const QString suffix = file.suffix().toLower();
    return file.isFile() && (QImageReader::supportedImageFormats().contains(suffix.toLatin1()) ||
                             services::HeifDecoder::fileSuffixes().contains(suffix));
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

// A mouse event a touch screen's touch was turned into, by Qt or the window system; the touch
// itself has reached the stage already.
bool madeFromTouch(const QMouseEvent& event) {
    return event.device() && event.device()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

HostWindow::HostWindow(std::shared_ptr<display::Stage> stage, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)), touch_(*stage_) {
    // The tree paints every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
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
    case QEvent::TouchCancel:
        return handleTouch(static_cast<QTouchEvent*>(event));
    case QEvent::NativeGesture:
        return handleGesture(static_cast<QNativeGestureEvent*>(event));
    case QEvent::ScreenChangeInternal:
        updateStageSize();
        updateDotsPerInch();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// A touchpad's pinch; a touch screen's comes as touches.
bool HostWindow::handleGesture(QNativeGestureEvent* event) {
    if (event->gestureType() != Qt::ZoomNativeGesture)
        return QWidget::event(event);
    const double scale = 1.0 + event->value();
    stage_->pinch(toStage(event->position()), scale, scale);
    return true;
}

// Only a touch screen's touches are taken here; a touchpad's are left alone, since the system
// moves the mouse pointer with it. Taking a touch keeps Qt from making mouse events of it too.
bool HostWindow::handleTouch(QTouchEvent* event) {
    const QInputDevice* device = event->device();
    if (!device || device->type() != QInputDevice::DeviceType::TouchScreen) {
        event->ignore();
        return false;
    }
    if (event->type() == QEvent::TouchCancel) {
        touch_.cancel();
    } else {
        std::vector<TouchInput::Finger> fingers;
        for (const QEventPoint& point : event->points()) {
            if (point.state() != QEventPoint::Released)
                fingers.push_back({point.id(), toStage(point.position())});
        }
        touch_.touch(fingers);
    }
    event->accept();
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
    if (event->button() == Qt::LeftButton && !madeFromTouch(*event))
        stage_->pressPointer(toStage(event->position()), event->modifiers());
}

void HostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!madeFromTouch(*event))
        stage_->movePointer(toStage(event->position()), event->modifiers());
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !madeFromTouch(*event))
        stage_->releasePointer(toStage(event->position()), event->modifiers());
}

void HostWindow::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    stage_->turnWheel(toStage(event->position()), delta, event->modifiers());
    event->accept();
}

void HostWindow::keyPressEvent(QKeyEvent* event) {
    // Keys made up without a scan code (by tests, by input methods) cannot be told apart here.
    if (!event->isAutoRepeat() && event->nativeScanCode() != 0)
        heldKeys_[event->nativeScanCode()] = event->key();
    stage_->pressKey(event->key(), event->text(), event->modifiers(), event->isAutoRepeat());
}

// A key held down comes as pairs of release and press marked as repeats on some systems; only
// the real release is sent, so what the key holds stays held. The release names the key its
// press named: a modifier let go first (AltGr under a backslash) would map it to another key.
void HostWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    int key = event->key();
    if (const auto held = heldKeys_.find(event->nativeScanCode()); held != heldKeys_.end()) {
        key = held->second;
        heldKeys_.erase(held);
    }
    stage_->releaseKey(key, event->modifiers());
}

// Keys let go in another window never come back as releases here.
void HostWindow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    releaseHeldKeys();
}

void HostWindow::releaseHeldKeys() {
    const auto held = std::exchange(heldKeys_, {});
    for (const auto& [scanCode, key] : held)
        stage_->releaseKey(key);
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
    // Qt counts the density in device-independent pixels, which a scale factor makes fewer.
    if (QScreen* screen = this->screen())
        stage_->setDotsPerInch(screen->physicalDotsPerInch() * screen->devicePixelRatio());
}

} // namespace platform::host
