/*
 * Hands a link to the desktop after a strict parse; "example.org/page" parses but has no scheme,
 * so it is refused.
 */
#include "platform/services/QtLinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::services {

bool QtLinkOpener::openLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace platform::services
