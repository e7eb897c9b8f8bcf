#pragma once

#include <QString>

#include <optional>

namespace platform::services {

// The device's photo library browser, from which the user picks one photo to open.
class PhotoBrowser {
public:
    virtual ~PhotoBrowser() = default;

    // Whether the device has one; where it does not, the import falls back to the test image.
    virtual bool isSupported() const = 0;
    // Lets the user pick a photo: its file, or none when the user gives up.
    virtual std::optional<QString> browse() = 0;
};

} // namespace platform::services
