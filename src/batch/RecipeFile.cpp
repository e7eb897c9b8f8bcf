/*
 * Turns a file's bytes into a decoded recipe in three steps: read within a size limit, pick the
 * recipe text by the PNG signature, decode it. Bytes without that signature go to the decoder
 * unchanged, so it is the decoder that rejects a file of some other kind.
 */
#include "batch/RecipeFile.h"

#include "batch/FileError.h"
#include "platform/services/photo/PngTextChunk.h"
#include "platform/services/photo/RecipeJson.h"

#include <QFile>

namespace batch {

namespace {

const QByteArray PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype READ_BLOCK = 1024 * 1024;

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw FileError(path + ": " + problem);
}

// Read in blocks up to one byte past the limit, so a pipe works and an endless device stops.
QByteArray contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(path, "cannot read the recipe (" + file.errorString().toStdString() + ")");
    QByteArray bytes;
    // The limit is 64 blocks of 1 MiB. At exactly that size the loop still runs once more, and
    // that extra read tells a file that just fits from a longer one.
    while (bytes.size() <= RecipeFile::MAX_FILE_BYTES) {
        const QByteArray block = file.read(READ_BLOCK);
        if (block.isEmpty())
            break;
        bytes.append(block);
    }
    // An empty block means either the end or a failed read, so only this check keeps a partly read
    // file from being decoded.
    if (file.error() != QFileDevice::NoError)
        fail(path, "cannot read the recipe (" + file.errorString().toStdString() + ")");
    if (bytes.size() > RecipeFile::MAX_FILE_BYTES)
        fail(path, "more than " + std::to_string(RecipeFile::MAX_FILE_BYTES) +
                       " bytes, larger than any recipe or picture Lumeno saves");
    return bytes;
}

QByteArray recipeText(const std::string& path) {
    const QByteArray bytes = contents(path);
    if (!bytes.startsWith(PNG_SIGNATURE))
        return bytes;
    const auto text =
        platform::services::PngTextChunk::find(bytes, platform::services::RecipeJson::PNG_KEYWORD);
    if (!text)
        fail(path, "the PNG carries no Lumeno recipe");
    return *text;
}

} // namespace

recipe::Recipe RecipeFile::read(const ValueParser& parser, const std::string& path) {
    using platform::services::RecipeJson;
    RecipeJson::Decoded decoded = RecipeJson::decode(recipeText(path));
    // parser.fail does not return, so the dereference below is reached only with a recipe.
    if (!decoded.recipe)
        parser.fail(path + ": " + decoded.error.toStdString());
    return std::move(*decoded.recipe);
}

} // namespace batch
