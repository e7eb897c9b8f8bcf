/*
 * Takes the facts that identify a photo file and later compares them with a file or with bytes in
 * memory. Both ways of taking them end in make, which fixes the stored form as milliseconds since
 * the epoch and hex text, so the comparisons must convert in the same way. The size and time test
 * needs only metadata, while the SHA-1 test goes over every byte.
 */
#include "platform/services/photo/SourceFileFacts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace platform::services {

std::optional<recipe::SourceFile> SourceFileFacts::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !sha1.addData(&file))
        return std::nullopt;
    return make(path, info.size(), info, sha1.result());
}

recipe::SourceFile SourceFileFacts::of(const QString& path, const QFileInfo& info, const QByteArray& bytes) {
    return make(path, bytes.size(), info, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
}

recipe::SourceFile SourceFileFacts::make(const QString& path, qint64 size, const QFileInfo& info,
                                         const QByteArray& sha1) {
    return {path.toStdString(), size, info.lastModified().toMSecsSinceEpoch(), sha1.toHex().toStdString()};
}

bool SourceFileFacts::unchanged(const recipe::SourceFile& facts) {
    const QString path = QString::fromStdString(facts.path);
    // Size and time first: a changed file is told without reading it.
    if (!sameSizeAndTime(facts, QFileInfo(path)))
        return false;
    // An unreadable file yields no facts here and so counts as changed.
    const std::optional<recipe::SourceFile> now = read(path);
    return now && now->sha1 == facts.sha1;
}

bool SourceFileFacts::sameSizeAndTime(const recipe::SourceFile& facts, const QFileInfo& info) {
    return info.isFile() && info.size() == facts.size &&
           info.lastModified().toMSecsSinceEpoch() == facts.modified;
}

bool SourceFileFacts::sameBytes(const recipe::SourceFile& facts, const QByteArray& bytes) {
    // The length is compared first, so bytes of another size are never hashed.
    return bytes.size() == facts.size &&
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString() == facts.sha1;
}

} // namespace platform::services
