#pragma once

#include "platform/services/photo/PhotoFormat.h"

#include <QString>

namespace platform::services {

// Names of saved photos: "LMN-", the 32 upper-case hexadecimal digits of a unique identifier
// (utils::GUID's form with its dashes taken out), ".png" or ".jpg". The identifier is made above this
// layer, where the device's capability summary is known.
class PhotoFileName {
public:
    static QString fromIdentifier(const QString& identifier, PhotoFormat format = PhotoFormat::Png);
    // Whether name has that form.
    static bool isPhotoFileName(const QString& name);
};

} // namespace platform::services
