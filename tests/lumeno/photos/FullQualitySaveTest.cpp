#include "lumeno/dialogs/BlemishToolDialog.h"
#include "lumeno/dialogs/BrightnessDialog.h"
#include "lumeno/dialogs/CropToolDialog.h"
#include "lumeno/dialogs/RedEyeToolDialog.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/flows/ToolFlow.h"
#include "lumeno/photos/PhotoExport.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/CropLayer.h"
#include "picture/recipe/Replay.h"
#include "platform/display/TextField.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PngTextChunk.h"
#include "platform/services/photo/RecipeJson.h"
#include "raster/ResampleBilinear.h"
#include "support/Screenshot.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <cstdlib>

namespace flows {
namespace {

using lumeno::data::ToolTypes;
using lumeno::photos::PhotoExport;
using lumeno::view::CropLayer;
using platform::services::PhotoDecoder;

// Three times the stage's photo across and down: the import keeps 866 × 652 of it, a whole
// third, so every crop edge lands on a whole pixel of the original.
constexpr int WIDTH = 2598;
constexpr int HEIGHT = 1956;
constexpr int K = 3;
constexpr QRgb BACKGROUND = 0xC8D0D8;
// One-pixel lines, black and white by turns: columns in the upper block, rows in the lower one.
const QRect COLUMNS(150, 150, 1200, 750);
const QRect ROWS(150, 1000, 1200, 800);
constexpr QRgb EYE = 0xD02020;
constexpr int EYE_RADIUS = 24;
// The first two are marked, the third is left red.
const QPoint EYES[] = {{1800, 600}, {1950, 600}, {2100, 600}};
const QPoint BLEMISH(1950, 1500);
constexpr int BLEMISH_RADIUS = 9;

QImage finePattern() {
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(QColor(BACKGROUND));
    for (int y = COLUMNS.top(); y <= COLUMNS.bottom(); ++y)
        for (int x = COLUMNS.left(); x <= COLUMNS.right(); ++x)
            image.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    for (int y = ROWS.top(); y <= ROWS.bottom(); ++y)
        for (int x = ROWS.left(); x <= ROWS.right(); ++x)
            image.setPixel(x, y, y % 2 ? 0xFFFFFFFF : 0xFF000000);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(EYE));
    for (const QPoint& eye : EYES)
        painter.drawEllipse(eye, EYE_RADIUS, EYE_RADIUS);
    painter.setBrush(QColor(0x30, 0x28, 0x20));
    painter.drawEllipse(BLEMISH, BLEMISH_RADIUS, BLEMISH_RADIUS);
    return image;
}

raster::BitmapPtr bitmapOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    auto bitmap = std::make_shared<raster::BitmapData>(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y)), argb.width(),
                    bitmap->row(y));
    bitmap->markChanged();
    return bitmap;
}

int channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// The largest difference of any channel of any pixel; pictures of other sizes differ by 256.
int largestDifference(const raster::BitmapData& a, const raster::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixelCount(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest =
                std::max(largest, std::abs(channel(a.pixels()[i], shift) - channel(b.pixels()[i], shift)));
    return largest;
}

// The share of pixels inside the area whose green differs from the next pixel's across (or
// down) by more than half the range: all of them where one-pixel lines are kept, none where a
// stretch spread each step of the picture over several pixels.
double sharpSteps(const raster::BitmapData& picture, const QRect& area, bool across) {
    int sharp = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::uint32_t next = across ? picture.getPixel(x + 1, y) : picture.getPixel(x, y + 1);
            sharp += std::abs(channel(picture.getPixel(x, y), 8) - channel(next, 8)) > 128;
        }
    return double(sharp) / (double(area.width()) * area.height());
}

// Red that the correction would still take away.
bool isRed(std::uint32_t argb) {
    return channel(argb, 16) > 1.85 * (channel(argb, 8) + channel(argb, 0)) / 2.0;
}

// The photo above, opened large in the real application; each test edits it and saves it at the
// size the save dialog offers, its full size.
class FullQualitySave : public ToolFlow {
public:
    using Flow::open;

    FullQualitySave() {
        path = writeFile(QStringLiteral("fine pattern.png"), photo_fixtures::encode(finePattern(), "png"));
        open(path);
        h.clock.advance(lumeno::photos::PhotoImport::SHARPEN_DELAY_MS + 50);
    }

    void brighten() {
        auto dialog = fromBar<lumeno::dialogs::BrightnessDialog>(ToolTypes::BRIGHTNESS);
        ASSERT_TRUE(dialog);
        slide(*dialog->brightnessSlider(), 0.8);
        h.clock.advance(160);
        apply(dialog.get());
    }
    // The window's corners pulled in; the crop in the stage's photo pixels.
    raster::Rect crop() {
        auto dialog = fromBar<lumeno::dialogs::CropToolDialog>(ToolTypes::CROP);
        EXPECT_TRUE(dialog);
        uncoverCropBottom();
        const CropLayer& layer = *h.mainView().imageView()->cropLayer();
        dragBy(layer.handle(CropLayer::TopLeft), {17, 12});
        dragBy(layer.handle(CropLayer::BottomRight), {-23, -31});
        const raster::Rect window = h.mainView().imageView()->cropBounds();
        apply(dialog.get());
        return window;
    }
    // A tap on each of the points of the original.
    template <class Tool> void mark(const char* id, std::initializer_list<QPoint> points) {
        auto dialog = fromBar<Tool>(id);
        ASSERT_TRUE(dialog);
        tap(*dialog->brush(5));
        for (const QPoint& point : points)
            tapPixel(double(point.x()) / K, double(point.y()) / K);
        apply(dialog.get());
    }

    // Save, then "Save" in the dialog at the size it offers; the file's bytes.
    QByteArray save() {
        tap(*saveMenu().saveButton());
        auto* dialog = shownDialog<lumeno::dialogs::SaveDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            offered = {dialog->imageWidth(), dialog->imageHeight()};
            tapButton(QStringLiteral("Save"));
        }
        h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
        const QStringList files = QDir(h.photoFolder).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1);
        QFile file(QDir(h.photoFolder).filePath(files.value(0)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    raster::BitmapPtr saveAndRead() { return bitmapOf(QImage::fromData(save(), "png")); }

    // The history's recipe replayed on the original decoded at its full size, as a save renders it.
    raster::BitmapPtr replayedAtFullSize() {
        raster::BitmapPtr original = PhotoDecoder::decodeAtScale(path, 1).takeUpright();
        EXPECT_EQ(original->width(), WIDTH);
        return recipe::Replay::apply(h.model().currentRecipe()->steps, original, recipe::Scale::uniform(K));
    }
    // What a save from the edited copy gives: the stage's photo stretched to the size.
    raster::BitmapPtr editedCopyResampled() {
        return raster::resampleBilinear(*h.model().currentBitmap(), offered.width(), offered.height());
    }

    QString path;
    QSize offered;
};

TEST_F(FullQualitySave, AFinePatternBrightenedAndCroppedKeepsItsLinesAtFullSize) {
    ASSERT_EQ(h.model().currentBitmap()->width(), WIDTH / K);
    brighten();
    const raster::Rect window = crop();
    const raster::BitmapPtr saved = saveAndRead();

    ASSERT_EQ(offered, QSize(window.width * K, window.height * K));
    ASSERT_EQ(saved->width(), offered.width());
    ASSERT_EQ(saved->height(), offered.height());
    EXPECT_LE(largestDifference(*saved, *replayedAtFullSize()), 1);

    // The lines where the crop put them, each pixel of the original in its place. The areas keep
    // one pixel clear of the edges, so every pixel in them has a neighbour across and down.
    const QRect inside(0, 0, saved->width() - 1, saved->height() - 1);
    const QPoint origin(window.x * K, window.y * K);
    const QRect columns = COLUMNS.translated(-origin) & inside;
    const QRect rows = ROWS.translated(-origin) & inside;
    ASSERT_GT(columns.width(), 1000);
    ASSERT_GT(rows.height(), 700);
    for (int x = columns.left(); x < columns.left() + 8; ++x) {
        const bool white = (x + origin.x()) % 2;
        EXPECT_EQ(channel(saved->getPixel(x, columns.center().y()), 8) > 128, white) << "column " << x;
    }
    for (int y = rows.top(); y < rows.top() + 8; ++y) {
        const bool white = (y + origin.y()) % 2;
        EXPECT_EQ(channel(saved->getPixel(rows.center().x(), y), 8) > 128, white) << "row " << y;
    }
    EXPECT_GT(sharpSteps(*saved, columns, true), 0.99);
    EXPECT_GT(sharpSteps(*saved, rows, false), 0.99);

    // The edited copy has lost them: a third of the pixels could not hold them.
    const raster::BitmapPtr stretched = editedCopyResampled();
    EXPECT_LT(sharpSteps(*stretched, columns, true), 0.01);
    EXPECT_LT(sharpSteps(*stretched, rows, false), 0.01);
    EXPECT_GT(largestDifference(*saved, *stretched), 100);
}

TEST_F(FullQualitySave, MarksAndTheCropLandOnTheSameFeaturesAtFullSize) {
    mark<lumeno::dialogs::RedEyeToolDialog>(ToolTypes::RED_EYE, {EYES[0], EYES[1]});
    mark<lumeno::dialogs::BlemishToolDialog>(ToolTypes::BLEMISH, {BLEMISH});
    const raster::Rect window = crop();
    const raster::BitmapPtr saved = saveAndRead();
    ASSERT_EQ(saved->width(), window.width * K);
    EXPECT_LE(largestDifference(*saved, *replayedAtFullSize()), 1);

    const QPoint origin(window.x * K, window.y * K);
    auto at = [&](QPoint point) { return saved->getPixel(point.x() - origin.x(), point.y() - origin.y()); };
    for (const QPoint& eye : {EYES[0], EYES[1]}) {
        for (const QPoint& offset : {QPoint(0, 0), QPoint(EYE_RADIUS - 3, 0), QPoint(0, 3 - EYE_RADIUS)})
            EXPECT_FALSE(isRed(at(eye + offset)))
                << "marked eye at " << eye.x() << " + " << offset.x() << ", " << offset.y();
    }
    EXPECT_TRUE(isRed(at(EYES[2]))) << "the eye left unmarked";
    EXPECT_TRUE(photo_fixtures::near(at(BLEMISH), 0xFF000000 | BACKGROUND, 40)) << std::hex << at(BLEMISH);
    EXPECT_TRUE(
        photo_fixtures::near(at(BLEMISH + QPoint(BLEMISH_RADIUS + 40, 0)), 0xFF000000 | BACKGROUND, 2))
        << "the patch stays on its spot";
}

TEST_F(FullQualitySave, UndoPastACropSavesTheWholePhoto) {
    crop();
    tap(*saveMenu().undoButton());
    const raster::BitmapPtr saved = saveAndRead();
    EXPECT_EQ(saved->width(), WIDTH);
    EXPECT_EQ(saved->height(), HEIGHT);
    EXPECT_LE(largestDifference(*saved, *replayedAtFullSize()), 1);
}

TEST_F(FullQualitySave, ThePngCarriesTheShareableRecipeAndNothingOfTheUsersFile) {
    brighten();
    crop();
    const QByteArray png = save();
    const std::optional<QByteArray> chunk = platform::services::PngTextChunk::find(png, "Lumeno recipe");
    ASSERT_TRUE(chunk);
    const platform::services::RecipeJson::Decoded decoded = platform::services::RecipeJson::decode(*chunk);
    ASSERT_TRUE(decoded.recipe) << decoded.error.toStdString();

    const recipe::Recipe& kept = *h.model().currentRecipe();
    ASSERT_TRUE(kept.import.file);
    recipe::Recipe shareable = kept;
    shareable.import.file.reset();
    EXPECT_EQ(*decoded.recipe, shareable);
    EXPECT_EQ(kept.steps.size(), 3u) << "sharpening, brightness, crop";
    const QFileInfo original(path);
    for (const QString& secret : {original.fileName(), original.completeBaseName(), original.absolutePath(),
                                  QString::fromStdString(kept.import.file->sha1),
                                  QString::fromStdString(kept.import.file->sha1).toUpper()})
        EXPECT_FALSE(png.contains(secret.toUtf8())) << secret.toStdString();
}

struct FallbackCase {
    const char* name;
    // After a brightening: what happens to the original, or to the recipe.
    void (*after)(FullQualitySave&, const QString& path);
    const char* note;
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveFallback : public FullQualitySave, public testing::WithParamInterface<FallbackCase> {};

void removeOriginal(FullQualitySave&, const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
}

// One byte of the image data changed, with the size and the time it had: only the hash tells.
void changeOriginalInPlace(FullQualitySave&, const QString& path) {
    QFile file(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
    file.seek(0);
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// The photo opened again, and a tool opened at once is still open when its sharpening runs: the
// step cannot be told, so the recipe is unknown from there on.
void toolAcrossTheSharpening(FullQualitySave& flow, const QString& path) {
    flow.open(path);
    flow.brighten();
    ASSERT_FALSE(flow.h.model().currentRecipe());
}

TEST_P(SaveFallback, SavesTheEditedCopyAndSaysWhy) {
    const FallbackCase& c = GetParam();
    brighten();
    c.after(*this, path);
    const raster::BitmapPtr saved = saveAndRead();
    EXPECT_EQ(offered, QSize(WIDTH, HEIGHT));
    EXPECT_LE(largestDifference(*saved, *editedCopyResampled()), 1);
    EXPECT_EQ(shownMessage(), QStringLiteral("Your image has been saved!") + "\n" + c.note);
    // Each line of the message on one line of the box.
    auto* message = shownDialog<lumeno::dialogs::SimpleDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->viewWidth(), 600);
    const platform::display::TextField& text = *message->message();
    EXPECT_LT(text.textHeight(), 2.5 * QFontMetricsF(text.font()).lineSpacing());
    ASSERT_TRUE(screenshot::save(*h.stage, QStringLiteral("save_fallback_%1").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    Originals, SaveFallback,
    testing::Values(FallbackCase{"OriginalDeleted", removeOriginal,
                                 "Saved from the edited copy: the original photo was not found."},
                    FallbackCase{"OriginalChangedInPlace", changeOriginalInPlace,
                                 "Saved from the edited copy: the original photo was not found."},
                    FallbackCase{"ToolAcrossTheSharpening", toolAcrossTheSharpening,
                                 "Saved from the edited copy: an edit could not be redone on the original."}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace flows
