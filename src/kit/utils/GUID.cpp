/*
 * Hashes a text that differs from call to call and lays the digest out as an identifier. create()
 * builds the text and fromText() does the rest, so equal texts give equal identifiers.
 */
#include "kit/utils/GUID.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

#include <limits>

namespace utils {

std::uint64_t GUID::counter_ = 0;

QString GUID::create(const QString& capabilities) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const double random = QRandomGenerator::global()->generateDouble() * std::numeric_limits<double>::max();
    // The counter keeps two calls in the same millisecond apart even if the random number repeats.
    const QString text =
        QString::number(now) + capabilities + QString::number(random, 'e', 16) + QString::number(counter_++);
    return fromText(text);
}

QString GUID::fromText(const QString& text) {
    // Only the low byte survives: U+0141 is hashed as 0x41, the same as "A".
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xFF);
    const QString digits = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper().left(32));
    return digits.mid(0, 8) + '-' + digits.mid(8, 4) + '-' + digits.mid(12, 4) + '-' + digits.mid(16, 4) +
           '-' + digits.mid(20, 12);
}

} // namespace utils
