#pragma once

#include <QPointingDevice>
#include <QTest>

// The touch screen tests put their fingers on: made once the application object exists, since
// Qt registers it with the window system, and kept by Qt.
inline QPointingDevice* touchScreen() {
    static QPointingDevice* const device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}
