#include "platform/services/photo/PhotoFileName.h"

#include <QRegularExpression>

namespace platform::services {

QString PhotoFileName::fromIdentifier(const QString& identifier) {
    return QStringLiteral("LMN-") + QString(identifier).remove(QLatin1Char('-')) + QStringLiteral(".png");
}

bool PhotoFileName::isPhotoFileName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^LMN-[0-9A-F]{32}\\.png$"));
    return form.match(name).hasMatch();
}

} // namespace platform::services
