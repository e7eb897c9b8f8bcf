/*
 * Looks for the bundled photo in two places relative to a folder, path supplying the running
 * program's own; the first regular file wins, so a copy beside the program hides an installed one.
 */
#include "platform/services/photo/TestImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::services {

QString TestImage::path() {
    return find(QCoreApplication::applicationDirPath());
}

QString TestImage::find(const QString& executableFolder) {
    const QDir folder(executableFolder);
    for (const QString& candidate :
         {folder.filePath(QString::fromLatin1(FILE_NAME)),
          folder.filePath(QStringLiteral("../share/lumeno/") + QString::fromLatin1(FILE_NAME))}) {
        const QFileInfo file(candidate);
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

} // namespace platform::services
