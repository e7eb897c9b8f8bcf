#include "kit/net/MeasurementProtocolClient.h"
#include "lumeno/Lumeno.h"
#include "platform/display/Stage.h"
#include "platform/host/HostWindow.h"
#include "platform/motion/QtFrameClock.h"
#include "platform/services/FileWriter.h"
#include "platform/services/PhotoBrowserDialog.h"
#include "platform/services/QtCameraSource.h"
#include "platform/services/QtLinkOpener.h"
#include "platform/services/ThreadedWork.h"
#include "raster/PixelPool.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>

namespace {

// Qt's own message for a missing display is several lines of plugin diagnostics; say it once.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "xcb" && platform != "wayland")
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// 1280 × 800, or less where the screen's free area (without panels and title bars) is smaller.
QSize initialWindowSize() {
    const QSize wanted(1280, 800);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() * 0.92;
    return wanted.boundedTo(room);
}

} // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "lumeno: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    platform::services::FileWriter::ignoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Lumeno");
    // Wayland shells match the window to the desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMENO_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(LUMENO_APP_ID)));

    platform::motion::QtFrameClock clock;
    // Pixel buffers kept for the next picture of their size go back to the system once unused.
    clock.addFrameHandler([] { raster::PixelPool::shared().releaseIdle(); });
    auto stage = std::make_shared<platform::display::Stage>(clock);
    platform::host::HostWindow window(stage);
    window.setWindowTitle("Lumeno");
    window.resize(initialWindowSize());
    window.show();

    lumeno::Services services;
    services.analytics = std::make_shared<net::MeasurementProtocolClient>(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    services.links = std::make_shared<platform::services::QtLinkOpener>();
    services.photoBrowser = std::make_shared<platform::services::PhotoBrowserDialog>(&window);
    services.fileDrops = &window;
    services.camera = std::make_shared<platform::services::QtCameraSource>();
    services.work = std::make_shared<platform::services::ThreadedWork>(clock);
    // "lumeno FILE..." opens the first FILE that can be read as if it had been chosen in the
    // browser; a launcher hands over every file the user opened with Lumeno at once.
    const QStringList arguments = QApplication::arguments();
    for (const QString& argument : arguments.mid(1))
        services.startFiles << QFileInfo(argument).absoluteFilePath();
    lumeno::Lumeno lumeno(*stage, std::move(services));
    clock.start();
    return QApplication::exec();
}
