/*
 * Opens files of known content through the application's own flow and checks the picture that
 * reaches the model, the view and, after a save, the disk. A test writes a file, calls open, and
 * then finds the fitted bitmap in the model. Advancing the clock past SHARPEN_DELAY_MS sharpens
 * that same bitmap in place. A test that predicts the sharpened pixels must therefore clone the
 * bitmap before the clock moves and sharpen the clone itself. Two parameterised suites cover
 * fitted sizes with orientations, and files that cannot be opened.
 */
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/photos/PhotoExport.h"
#include "lumeno/view/ImageView.h"
#include "picture/tools/ImportScaling.h"
#include "platform/services/photo/HeifFixtures.h"
#include "support/ExifFixtures.h"
#include "support/UserTexts.h"

namespace flows {
namespace {

using lumeno::photos::PhotoImport;
using tools::ImportScaling;

// At 80 x 60 an edit cannot be mistaken for an opened photo of 800 x 600 when a test checks the
// current width.
raster::BitmapPtr someEdit() {
    return std::make_shared<raster::BitmapData>(80, 60, false, 0xFF336699);
}

// Its shorter side is 768, as on the 1024 x 768 stage of the cases below, so a photo is fitted to
// the same 652 pixels whichever way the stage stands.
class PortraitTablet : public Flow {
protected:
    PortraitTablet() : Flow(768, 1024) {}
};

TEST_F(PortraitTablet, FitsACameraPhotoAndSharpensThatVeryBitmapAQuarterSecondLater) {
    open(jpeg("camera.jpg", 3264, 2448));
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    const raster::BitmapPtr photo = h.model().currentBitmap();
    // The shorter side, 2448, comes down to 652, and the longer side follows: 3264 x 652 / 2448 =
    // 869.3, held as 869.
    EXPECT_EQ(photo->width(), 869);
    EXPECT_EQ(photo->height(), 652);
    EXPECT_EQ(h.mainView().imageView()->bitmapData(), photo);

    // The clone must be taken before the clock moves, while the pixels are still unsharpened. It
    // serves first to show that nothing has changed yet and then as the input for the expected
    // result.
    const raster::BitmapPtr unsharpened = photo->clone();
    const std::uint64_t version = photo->version();
    // This stops 50 ms short of the delay, and the next advance of 100 ms ends 50 ms past it, so
    // the sharpening has to fall between the two checks.
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS - 50);
    EXPECT_TRUE(samePixels(*photo, *unsharpened));
    h.clock.advance(100);
    EXPECT_EQ(h.model().currentBitmap(), photo);
    // The pointer is the same and only the version has grown, which shows that the pixels were
    // changed in place and no new history entry was made.
    EXPECT_GT(photo->version(), version);
    // originalScale = 1 / (652 / 2448) = 3.7546, so the strength is 2.66.
    ImportScaling::sharpen(*unsharpened, 1 / (652.0 / 2448));
    EXPECT_TRUE(samePixels(*photo, *unsharpened));

    // The save dialog offers the camera's 3262 x 2448 again, cut down to the maximum.
    tap(*saveMenu().saveButton());
    auto* dialog = shownDialog<lumeno::dialogs::SaveDialog>();
    ASSERT_NE(dialog, nullptr);
    // 869 x 3.7546 = 3262.8 gives the 3262. Cutting that to 2600 takes the height along: 2448 x
    // 2600 / 3262 = 1951.2.
    EXPECT_EQ(dialog->imageWidth(), 2600);
    EXPECT_EQ(dialog->imageHeight(), 1951);
}

// One stage and one stored photo, with the picture expected from them. The photo's sides are those
// in the file, before its orientation is applied; width and height are those of the upright,
// fitted bitmap.
struct FitCase {
    const char* name;
    int stageWidth;
    int stageHeight;
    int photoWidth;
    int photoHeight;
    int orientation;
    const char* format;
    int width;
    int height;
    // The photo's shorter side divided by the fitted one, for example 1200 / 652 = 1.84, and 1
    // where nothing is scaled down. It sets the strength of the sharpening.
    double originalScale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest sets the parameter before it constructs the fixture, which is why GetParam may
// already choose the stage size here.
class Fitting : public Flow, public testing::WithParamInterface<FitCase> {
protected:
    Fitting() : Flow(GetParam().stageWidth, GetParam().stageHeight) {}
};

TEST_P(Fitting, HoldsThePhotoUprightAtScreenSizeAndSharpensItByItsDownscale) {
    const FitCase& c = GetParam();
    const QImage picture = quarters(c.photoWidth, c.photoHeight);
    // Only the JPEG branch writes the case's orientation into the file; the PNG case leaves it
    // unused.
    const QByteArray bytes = QByteArray(c.format) == "png"
                                 ? photo_fixtures::encode(picture, "png")
                                 : photo_fixtures::jpegWithOrientation(picture, c.orientation);
    open(writeFile(QStringLiteral("photo.") + c.format, bytes));
    const raster::BitmapPtr photo = h.model().currentBitmap();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), c.width);
    EXPECT_EQ(photo->height(), c.height);

    const raster::BitmapPtr expected = photo->clone();
    ImportScaling::sharpen(*expected, c.originalScale);
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    EXPECT_TRUE(samePixels(*photo, *expected));
}

// With orientation 6 or 8 the stored 1600 x 1200 stands upright as 1200 x 1600, so the fitted
// sides swap to 652 x 869. The panorama shows that only the shorter side is limited: 4000 x 652 /
// 1000 = 2608, far wider than the stage. On the 480 x 800 stage the limit is 640, so 1920 x 1280
// is halved, while 600 x 400 is already below it and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Photos, Fitting,
    testing::Values(
        FitCase{"ShorterSideToMaxPx", 1024, 768, 1600, 1200, 1, "jpg", 869, 652, 1200 / 652.0},
        FitCase{"Orientation6TurnsClockwise", 1024, 768, 1600, 1200, 6, "jpg", 652, 869, 1200 / 652.0},
        FitCase{"Orientation8TurnsAnticlockwise", 1024, 768, 1600, 1200, 8, "jpg", 652, 869, 1200 / 652.0},
        FitCase{"Orientation3KeepsItsSides", 1024, 768, 1600, 1200, 3, "jpg", 869, 652, 1200 / 652.0},
        FitCase{"PanoramaFitsItsShorterSide", 768, 1024, 4000, 1000, 1, "jpg", 2608, 652, 1000 / 652.0},
        FitCase{"PhoneScreenFloorsMaxPxAt640", 480, 800, 1920, 1280, 1, "jpg", 960, 640, 2},
        FitCase{"SmallPngKeepsItsSizeAndFullStrength", 480, 800, 600, 400, 1, "png", 600, 400, 1}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A phone's HEIC: stored sideways with transform boxes saying so and an EXIF block besides (an
// orientation, the date, the camera and where it was taken), in Display P3. It opens upright,
// turned once, in sRGB's numbers for its colours, and its full-size save, rendered again from the
// file, is upright and in sRGB too, with the date and camera but not the location.
TEST_F(Flow, APhoneHeicOpensAndSavesUprightInSrgb) {
    using namespace heif_fixtures;
    if (!canEncode(Codec::HEVC))
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    // Upright: brown, violet / sea green, red. Stored turned a quarter anticlockwise.
    constexpr QRgb BROWN = 0x804020, VIOLET = 0x283CC8, SEA_GREEN = 0x40A060, RED = 0xFF0000;
    // Display P3 to sRGB as Little CMS's transicc gives them (see the colour profile tests).
    constexpr std::uint32_t SRGB[] = {0xFF8A3B15, 0xFF223DD0, 0xFF00A359, 0xFFFF0000};
    // Samples the middle of each quarter, far from the borders where scaling and sharpening mix
    // neighbouring colours, and allows a difference of 3 for lossy coding and colour conversion.
    const auto expectQuarters = [&](int width, int height, const auto& pixel) {
        const QPoint centres[] = {{width / 4, height / 4},
                                  {3 * width / 4, height / 4},
                                  {width / 4, 3 * height / 4},
                                  {3 * width / 4, 3 * height / 4}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(photo_fixtures::near(pixel(centres[i]), SRGB[i], 3))
                << centres[i].x() << "," << centres[i].y() << std::hex << ": " << pixel(centres[i]);
    };
    // The picture is stored as violet, red / brown, sea green at 1200 x 1600. One clockwise turn
    // brings brown to the top left and violet to the top right. A second turn would put sea green
    // at the top left and swap the sides, so both the size and the colours would show it.
    HeifOptions options = turned(Codec::HEVC, 6, 6);
    options.nclx = DISPLAY_P3_NCLX;
    options.exif = exif_fixtures::cameraExif();
    open(writeFile("IMG_0042.HEIC",
                   encodeHeif(photo_fixtures::quarters(1200, 1600, VIOLET, RED, BROWN, SEA_GREEN), options)));
    ASSERT_FALSE(dialogs::DialogManager::isShowing()) << shownMessage().toStdString();
    const raster::BitmapPtr photo = h.model().currentBitmap();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), 869);
    EXPECT_EQ(photo->height(), 652);
    expectQuarters(869, 652, [&](QPoint p) { return photo->getPixel(p.x(), p.y()); });

    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    tap(*saveMenu().saveButton());
    auto* dialog = shownDialog<lumeno::dialogs::SaveDialog>();
    ASSERT_NE(dialog, nullptr);
    // 869 x 1200 / 652, truncated, as for every photo fitted to the stage.
    EXPECT_EQ(dialog->imageWidth(), 1599);
    EXPECT_EQ(dialog->imageHeight(), 1200);
    tapButton(QStringLiteral("Save"));
    // The file is written only once this pause has run on the clock, so the folder is read after
    // it.
    h.clock.advance(lumeno::photos::PhotoExport::ENCODING_PAUSE_MS);
    const QStringList saved = QDir(h.photoFolder).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    QFile file(QDir(h.photoFolder).filePath(saved.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage png = QImage::fromData(bytes, "png");
    ASSERT_EQ(png.size(), QSize(1599, 1200));
    expectQuarters(1599, 1200, [&](QPoint p) { return png.pixel(p); });
    exif_fixtures::expectKeptWithoutLocation(bytes, 1599, 1200);
}

TEST_F(Flow, OpenMakesTheChosenPhotoTheOnlyHistoryEntry) {
    // Two entries are there beforehand, so a photo merely added to the history would leave more
    // than the one entry expected below.
    h.model().addBitmap(someEdit());
    h.model().addBitmap(someEdit());
    const int loads = h.model().loadCount;

    open(jpeg("chosen.jpg", 800, 600));
    EXPECT_EQ(h.photoBrowser->browseCount(), 1);
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap()->width(), 800);
    EXPECT_EQ(h.model().loadCount, loads + 1);
    EXPECT_EQ(reports().back(), "page loadImage");
    EXPECT_EQ(clickAnimations(), 1);
    EXPECT_DOUBLE_EQ(saveMenu().saveButton()->alpha(), 1);
    // The dimmed undo button shows that the earlier edits cannot be reached from the opened photo.
    EXPECT_DOUBLE_EQ(saveMenu().undoButton()->alpha(), 0.3);
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
}

struct BadFile {
    const char* name;
    // A function and not the bytes themselves, so that pictures are encoded when a case runs and
    // not while the suite is being registered.
    QByteArray (*bytes)();
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableFile : public Flow, public testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableFile, ShowsTheErrorAndLeavesThePhotoAsItWas) {
    open(jpeg("first.jpg", 800, 600));
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    const raster::BitmapPtr photo = h.model().currentBitmap();
    const raster::BitmapPtr pixels = photo->clone();

    const QString path = QDir(files.path()).filePath(QStringLiteral("bad"));
    // A null array means that no file is written, so the path leads nowhere. QByteArray("") is
    // empty but not null and does produce a file, of zero bytes.
    if (const QByteArray bytes = GetParam().bytes(); !bytes.isNull())
        writeFile(QStringLiteral("bad"), bytes);
    open(path);
    // One load for the first photo and one for the bad file: an attempt counts even when it fails.
    EXPECT_EQ(h.model().loadCount, 2);
    EXPECT_EQ(shownMessage(), QString::fromUtf8(user_texts::IMPORT_ERROR));
    auto* message = shownDialog<lumeno::dialogs::SimpleDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->viewWidth(), 420);
    EXPECT_EQ(message->viewHeight(), 200);
    ASSERT_EQ(message->buttonRow()->numChildren(), 1);
    EXPECT_DOUBLE_EQ(message->buttonRow()->childAt(0)->width(), 150);
    EXPECT_FALSE(dialogs::DialogManager::isLocked());

    // Waits out the delay again: a failed import must not sharpen the photo still shown a second
    // time.
    h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    ASSERT_EQ(h.model().bitmapHistory().size(), 1u);
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_TRUE(samePixels(*photo, *pixels));
    tapButton(QStringLiteral("Ok"));
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
}

QByteArray smallJpeg() {
    return photo_fixtures::jpeg(quarters(64, 48));
}

// Empty where this libheif has no HEVC encoder: the case then checks an empty file.
QByteArray smallHeic() {
    return heif_fixtures::encodeHeif(quarters(64, 48));
}

// The pictures over the limit are small files whose headers state large sizes: 12000 x 9000 is 108
// million pixels and 30000 x 30000 is 900 million. The truncated ones keep a valid beginning, so
// their failure comes from the missing remainder.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    testing::Values(BadFile{"Missing", [] { return QByteArray(); }},
                    BadFile{"Empty", [] { return QByteArray(""); }},
                    BadFile{"NotAPicture", [] { return QByteArray("just some words, no pixels"); }},
                    BadFile{"TruncatedJpeg", [] { return smallJpeg().left(smallJpeg().size() / 3); }},
                    BadFile{"JpegOverAHundredMegapixels",
                            [] { return photo_fixtures::withFrameSize(smallJpeg(), 12000, 9000); }},
                    BadFile{"PngClaimingAHugeSize", [] { return photo_fixtures::pngClaiming(30000, 30000); }},
                    BadFile{"TruncatedHeic", [] { return smallHeic().chopped(smallHeic().size() / 3); }},
                    BadFile{"HeicOverAHundredMegapixels",
                            [] { return heif_fixtures::withStatedSize(smallHeic(), 12000, 9000); }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(Flow, ASecondImportLeavesTheFirstPhotosSharpeningPending) {
    open(jpeg("first.jpg", 800, 600));
    const raster::BitmapPtr first = h.model().currentBitmap();
    const raster::BitmapPtr expected = first->clone();
    // The strength is 1 because 800 x 600 is below the limit of 652 on its shorter side and was
    // not scaled down.
    ImportScaling::sharpen(*expected, 1);
    // The second photo arrives while the first one's delay is still running. The 1000 ms after it
    // cover the rest of that delay.
    h.clock.advance(100);
    open(jpeg("second.jpg", 640, 480));
    h.clock.advance(1000);
    EXPECT_NE(h.model().currentBitmap(), first);
    // The first bitmap has left the model and only the test's pointer shows it, yet it was
    // sharpened, exactly once.
    EXPECT_TRUE(samePixels(*first, *expected));
}

} // namespace
} // namespace flows
