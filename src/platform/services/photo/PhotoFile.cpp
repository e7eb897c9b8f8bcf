/*
 * Turns a RegularFile read into either bytes or an error text, never both; an empty error text is
 * what marks success, so failure needs a non-empty message.
 */
#include "platform/services/photo/PhotoFile.h"

#include "platform/services/RegularFile.h"

namespace platform::services {

PhotoFile PhotoFile::failure(const QString& errorString) {
    PhotoFile file;
    file.errorString_ = errorString;
    return file;
}

PhotoFile PhotoFile::read(const QString& path) {
    const RegularFile file = RegularFile::read(path, MAX_BYTES);
    // Tested before the general check to give this case its own wording.
    if (file.problem() == RegularFile::Problem::TooLarge)
        return failure(QStringLiteral("the file is larger than any photo (more than 1 GiB)"));
    if (!file.isValid())
        return failure(file.errorString());
    PhotoFile result;
    result.bytes_ = file.bytes();
    return result;
}

} // namespace platform::services
