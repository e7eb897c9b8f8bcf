/*
 * Checks which picture a save is made from and that a full-size save keeps the detail of the
 * original file. The fixture writes a PNG, decodes it to a smaller copy and ties both together in
 * a recipe. The tests hand a recipe, the current bitmap and a target size to forSave, then look at
 * the reported source and the pixels. File facts describe the file as it stands when they are
 * read, so the order of writing, reading facts and saving decides each outcome.
 */
#include "platform/services/photo/RecipeRender.h"

#include "PhotoFixtures.h"
#include "picture/recipe/Replay.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/SourceFileFacts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;
using platform::services::RecipeRender;
using platform::services::SourceFileFacts;

// Vertical one-pixel lines, black and white: any resampling of a shrunk copy greys them.
QImage lines(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

// Gives each test its own file in a temporary folder, the reduced copy decoded from it and a
// recipe that has no steps yet.
class RecipeRenderTest : public ::testing::Test {
protected:
    // A 2400 × 1600 PNG imported for a small stage, which keeps it at 960 × 640, as the application does.
    void SetUp() override {
        path_ = QDir(folder_.path()).filePath("photo.png");
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo_fixtures::encode(lines(2400, 1600), "png"));
        file.close();
        DecodedPhoto decoded = PhotoDecoder::decode(path_, 350, 350);
        ASSERT_TRUE(decoded.isValid());
        imported_ = decoded.takeUpright();
        ASSERT_EQ(imported_->height(), 640);
        // The scale leads from the copy back to the file, here 2400 / 960 = 2.5.
        recipe_.import = {SourceFileFacts::read(path_), imported_->width(), imported_->height(), 1,
                          decoded.originalScale()};
    }

    QTemporaryDir folder_;
    QString path_;
    raster::BitmapPtr imported_;
    recipe::Recipe recipe_;
};

TEST(RecipeRenderFactor, IsTheLargerSideRatioCappedAtTheOriginalsSize) {
    // The cap is the import's scale of 3.0. Going from 400 × 300 to 400 × 900 gives ratios 1 and
    // 3, so 3; from 40 × 30 to 2600 × 1950 gives 65, which the cap cuts to 3. Shrinking is not
    // raised to 1: 200 / 400 stays 0.5.
    const recipe::Import import{std::nullopt, 400, 300, 1, 3.0};
    const struct {
        int currentWidth, currentHeight, width, height;
        double factor;
    } cases[] = {{400, 300, 800, 600, 2.0},
                 {400, 300, 800, 300, 2.0},
                 {400, 300, 400, 900, 3.0},
                 {40, 30, 2600, 1950, 3.0},
                 {400, 300, 200, 150, 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            RecipeRender::replayFactor(import, c.currentWidth, c.currentHeight, c.width, c.height), c.factor);
}

TEST_F(RecipeRenderTest, ASaveAtFullSizeIsRenderedFromTheOriginalAndKeepsItsLines) {
    recipe_.steps.push_back(recipe::BrightnessStep{0.6, std::nullopt});
    const raster::BitmapPtr current = recipe::Replay::apply(recipe_.steps, imported_);
    const RecipeRender::Result result = RecipeRender::forSave(recipe_, current, 2400, 1600);
    ASSERT_EQ(result.source, RecipeRender::Source::Best);
    ASSERT_TRUE(result.bitmap);
    ASSERT_EQ(result.bitmap->width(), 2400);
    // Neighbours stay far apart; the edited copy enlarged would make them nearly equal.
    const auto level = [&](int x) { return result.bitmap->getPixel(x, 800) & 0xFF; };
    EXPECT_GT(std::abs(int(level(1201)) - int(level(1200))), 150);
    // Without a recipe the 960 wide copy is stretched 2.5 times, so one source column covers more
    // than two target columns and the same two neighbours blend.
    const raster::BitmapPtr enlarged = RecipeRender::forSave(std::nullopt, current, 2400, 1600).bitmap;
    EXPECT_LT(std::abs(int(enlarged->getPixel(1201, 800) & 0xFF) - int(enlarged->getPixel(1200, 800) & 0xFF)),
              60);
}

// 2401 × 1601 imports at 960 × 640; the dialog offers 960 × 2.5010… = 2400 × 1600 as full size.
TEST(RecipeRenderSizes, AFullSizeSaveAFewPixelsOffTheRenderIsCutToSizeNotResampled) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("odd.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo_fixtures::encode(lines(2401, 1601), "png"));
    file.close();
    DecodedPhoto decoded = PhotoDecoder::decode(path, 350, 350);
    const raster::BitmapPtr imported = decoded.takeUpright();
    const recipe::Recipe recipe{
        {SourceFileFacts::read(path), imported->width(), imported->height(), 1, decoded.originalScale()}, {}};
    // The cast drops the fraction: 640 × 2.5010… is about 1600.6, so 1600 rows are asked for where
    // the original has 1601.
    const int width = static_cast<int>(imported->width() * decoded.originalScale());
    const int height = static_cast<int>(imported->height() * decoded.originalScale());
    const RecipeRender::Result result = RecipeRender::forSave(recipe, imported, width, height);
    ASSERT_EQ(result.source, RecipeRender::Source::Best);
    ASSERT_EQ(result.bitmap->width(), width);
    ASSERT_EQ(result.bitmap->height(), height);
    // Squeezing 2401 columns into 2400 would shift the sampling by up to a whole pixel along the
    // row and grey many lines. At 2400 wide there are 2399 pairs and more than 2375 must be sharp,
    // so at most 23 may be soft.
    int sharpEdges = 0;
    for (int x = 1; x < width; ++x)
        sharpEdges += std::abs(int(result.bitmap->getPixel(x, 800) & 0xFF) -
                               int(result.bitmap->getPixel(x - 1, 800) & 0xFF)) > 200;
    EXPECT_GT(sharpEdges, (width - 1) * 99 / 100);
}

TEST_F(RecipeRenderTest, WhereTheOriginalCannotServeTheEditedCopyIsSavedAndSaysWhy) {
    const raster::BitmapPtr current = imported_;
    const auto changeFile = [&] {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo_fixtures::encode(lines(2400, 1601), "png"));
    };
    EXPECT_EQ(RecipeRender::forSave(std::nullopt, current, 2400, 1600).source,
              RecipeRender::Source::EditNotRedone);
    const recipe::Recipe withoutFile{
        {std::nullopt, recipe_.import.width, recipe_.import.height, 1, recipe_.import.originalScale}, {}};
    EXPECT_EQ(RecipeRender::forSave(withoutFile, current, 2400, 1600).source,
              RecipeRender::Source::OriginalMissing);
    // Other bytes under the same size and time: only the SHA-1 tells. Bytes past the PNG's end
    // are no part of the picture, so the changed file still decodes as before.
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo_fixtures::encode(lines(2400, 1600), "png") + QByteArray(16, 'a'));
        file.close();
        // The padding changed the file, so its facts are read anew. The Best below proves that the
        // padded file is accepted, which leaves the later byte change as the reason for the
        // refusal.
        recipe::Recipe padded = recipe_;
        padded.import.file = SourceFileFacts::read(path_);
        ASSERT_EQ(RecipeRender::forSave(padded, current, 2400, 1600).source, RecipeRender::Source::Best);
        const QDateTime modified = QFileInfo(path_).lastModified();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() - 1);
        file.write("b");
        // The write must reach the file before the time is set back, or a late flush would move
        // the time again.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // Had the time not been restored exactly, it could cause the refusal by itself and the
        // hash would go untested.
        ASSERT_EQ(QFileInfo(path_).lastModified(), modified);
        EXPECT_EQ(RecipeRender::forSave(padded, current, 2400, 1600).source,
                  RecipeRender::Source::OriginalMissing);
    }
    changeFile();
    const RecipeRender::Result changed = RecipeRender::forSave(recipe_, current, 2400, 1600);
    EXPECT_EQ(changed.source, RecipeRender::Source::OriginalMissing);
    // A refused original still yields a bitmap of the requested width, made from the edited copy.
    ASSERT_TRUE(changed.bitmap);
    EXPECT_EQ(changed.bitmap->width(), 2400);
    ASSERT_TRUE(QFile::remove(path_));
    EXPECT_EQ(RecipeRender::forSave(recipe_, current, 2400, 1600).source,
              RecipeRender::Source::OriginalMissing);
    // No larger than the edited copy: nothing to gain from the original, nothing to report.
    EXPECT_EQ(RecipeRender::forSave(recipe_, current, current->width(), current->height()).source,
              RecipeRender::Source::Best);
}

} // namespace
