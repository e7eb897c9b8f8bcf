#pragma once

#include "platform/services/LinkOpener.h"

namespace platform::services {

// Opens links with QDesktopServices, which asks the desktop's handler for the link's scheme.
class QtLinkOpener : public LinkOpener {
public:
    // Refuses a link that is not a valid URL or has no scheme, without asking the desktop.
    bool openLink(const QString& link) override;
};

} // namespace platform::services
