/*
 * Builds photo file names from an identifier and recognises them again by pattern. Dashes are
 * dropped but case is kept, so isPhotoFileName accepts only names made from uppercase hex digits.
 */
#include "platform/services/photo/PhotoFileName.h"

#include <QRegularExpression>

namespace platform::services {

QString PhotoFileName::fromIdentifier(const QString& identifier, PhotoFormat format) {
    return QStringLiteral("LMN-") + QString(identifier).remove(QLatin1Char('-')) +
           QLatin1String(suffixOf(format));
}

bool PhotoFileName::isPhotoFileName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^LMN-[0-9A-F]{32}\\.(png|jpg)$"));
    return form.match(name).hasMatch();
}

} // namespace platform::services
