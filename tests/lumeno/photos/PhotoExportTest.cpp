/*
 * Drives saving a photo through the running application, from the save menu and the size and
 * format dialog to the encoded file, and then checks what is left behind. Apart from the folder
 * test, which calls PhotoExport::photoFolder directly, each test builds on the Export fixture,
 * which opens a photo, taps through the dialogs and moves a test clock over the pauses. Fixtures
 * that need another start state, such as earlier counts, a blocked folder or an Android device,
 * set it up before the application starts. Results are then read from three places: the saved
 * files, the settings and preferences on disk, and the model in memory.
 */
#include "lumeno/photos/PhotoExport.h"
#include "kit/utils/Devices.h"
#include "lumeno/data/PreferencesFile.h"
#include "lumeno/data/SettingsFile.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/flows/FlowFixture.h"
#include "lumeno/photos/PhotoImport.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "picture/tools/ExportScaling.h"
#include "platform/display/TextField.h"
#include "platform/services/photo/PhotoFileName.h"
#include "platform/services/photo/PngTextChunk.h"
#include "platform/services/photo/RecipeJson.h"
#include "support/ExifFixtures.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace flows {
namespace {

using lumeno::data::SettingsFile;
using lumeno::dialogs::SaveDialog;
using lumeno::photos::PhotoExport;
using lumeno::photos::PhotoImport;

// The common ground of the save tests. Its helpers act on the stage as a user would, so the order
// matters: a photo must be open before the save menu brings up the dialog, and the dialog must be
// showing before resizePart, typeSide or chooseFormat is called, as they reach straight into it.
class Export : public Flow {
protected:
    // The configure callback lets a derived fixture change the Services, or write files that the
    // application reads at its start.
    explicit Export(const AppHarness::Configure& configure = {}) : Flow(1024, 768, configure) {}

    // A photo small enough to be held at its own size, so the dialog offers exactly it.
    void openPhoto(const QByteArray& bytes, const char* name = "photo.jpg") {
        open(writeFile(QString::fromLatin1(name), bytes));
        // Lets the delayed sharpening after the import run first, so the bitmap a test takes as
        // its reference does not change under it later.
        h.clock.advance(PhotoImport::SHARPEN_DELAY_MS + 50);
    }
    void openPhoto() { openPhoto(photo_fixtures::jpeg(quarters(800, 600))); }

    SaveDialog* saveDialog() { return shownDialog<SaveDialog>(); }
    std::shared_ptr<platform::display::DisplayObject> resizePart(const char* name) {
        // A missing control comes out of the cast as null and the function then returns null, so
        // callers can check one result for both a missing control and a missing part.
        auto control = std::dynamic_pointer_cast<platform::display::Container>(
            saveDialog()->getChildByName("resizeControl"));
        return control ? control->getChildByName(name) : nullptr;
    }
    // Types a side into a size field and leaves it, as the user does.
    void typeSide(const char* field, int side) {
        auto text = std::dynamic_pointer_cast<platform::display::TextField>(resizePart(field));
        // Catches a missing part as well as one that is no text field, since the cast gives null
        // for both. A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(text, nullptr);
        h.stage->setFocus(text.get());
        text->setText(QString::number(side));
        // Dropping the focus is what ends the typing, so it has to come after the text is set.
        h.stage->setFocus(nullptr);
    }
    // Save, then the dialog's "Save", then the pause for the encoding notice.
    void save() {
        tap(*saveMenu().saveButton());
        tapButton(QStringLiteral("Save"));
        h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
    }

    // A folder that was never made lists as empty, so "nothing was saved" can be checked without
    // it. Hidden files are not listed.
    QStringList savedFiles() { return QDir(h.photoFolder).entryList(QDir::Files); }
    QByteArray savedBytes(const QString& name) {
        QFile file(QDir(h.photoFolder).filePath(name));
        // A file that cannot be opened reads as empty bytes, which the checks on its contents then
        // report.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void chooseFormat(const char* button) {
        auto control = std::dynamic_pointer_cast<platform::display::Container>(
            saveDialog()->getChildByName("formatControl"));
        ASSERT_NE(control, nullptr);
        tap(*control->getChildByName(button));
    }
    // Save, a format chosen, the dialog's "Save", the pause and "Ok" on the outcome; the name of
    // the file it wrote.
    QString saveAs(const char* button) {
        // The new file is found by comparing the folder before and after, so this also works when
        // earlier saves of the same test are still there.
        const QStringList before = savedFiles();
        tap(*saveMenu().saveButton());
        if (!saveDialog())
            return {};
        chooseFormat(button);
        tapButton(QStringLiteral("Save"));
        h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
        // The message needs one tick before it waits for its "Ok"; without it the tap below would
        // come too early.
        h.clock.advanceTicks(1);
        tapButton(QStringLiteral("Ok"));
        for (const QString& name : savedFiles())
            if (!before.contains(name))
                return name;
        // An empty name tells the caller that no file was added.
        return {};
    }
    // Reads the file anew on each call, so it shows what was really written and not what the model
    // holds in memory. If nothing can be loaded, default data stands in for it.
    lumeno::data::SaveData storedSettings() {
        std::optional<lumeno::data::SaveData> data = SettingsFile(h.settingsFolder).load();
        return data.value_or(lumeno::data::SaveData{});
    }
};

// One way through the save dialog and the size it must give. With the sides locked, a width of 400
// typed for the 800 × 600 photo makes the height 600 × 400 / 800 = 300; unlocked, a width of 300
// leaves the height at 600.
struct SaveCase {
    const char* name;
    bool transparent;
    // Taps the lock button before typing, so that one side can change without the other.
    bool unlock;
    // The size field to type into, or null to save at the offered size; side is then not used.
    const char* field;
    int side;
    int width;
    int height;
};

// GoogleTest finds this overload by the type of its argument and prints a case by its name instead
// of its raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Saving : public Export, public testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesThePhotoResampledToTheChosenSizeAsAPng) {
    const SaveCase& c = GetParam();
    if (c.transparent) {
        // Its left half half transparent.
        QImage picture = quarters(800, 600).convertToFormat(QImage::Format_ARGB32);
        // Only the alpha byte is replaced, the colour stays: 0xFF102030 becomes 0x80102030.
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width() / 2; ++x)
                row[x] = (row[x] & 0x00FFFFFFu) | 0x80000000u;
        }
        // Encoded as a PNG because a JPEG would drop the alpha.
        openPhoto(photo_fixtures::encode(picture, "png"), "photo.png");
    } else {
        openPhoto();
    }
    const raster::BitmapPtr photo = h.model().currentBitmap();
    // A copy of the pixels from before the save. The pointer above alone could not show a change
    // made inside the same bitmap.
    const raster::BitmapPtr pixels = photo->clone();

    tap(*saveMenu().saveButton());
    ASSERT_NE(saveDialog(), nullptr);
    EXPECT_TRUE(dialogs::DialogManager::isLocked());
    EXPECT_EQ(saveDialog()->imageWidth(), 800);
    EXPECT_EQ(saveDialog()->imageHeight(), 600);
    if (c.unlock)
        tap(*resizePart("lockButton"));
    if (c.field)
        typeSide(c.field, c.side);
    tapButton(QStringLiteral("Save"));
    EXPECT_GE(saveDialog()->progress(), 0);
    // The pause is run in two parts to pin down its end: 50 ms before it the dialog must still be
    // there, and after the last 50 ms the file must be written.
    h.clock.advance(PhotoExport::ENCODING_PAUSE_MS - 50);
    EXPECT_NE(saveDialog(), nullptr) << "the outcome waits for the encoding notice's pause";
    h.clock.advance(50);

    ASSERT_EQ(savedFiles().size(), 1);
    const QString name = savedFiles().front();
    EXPECT_TRUE(platform::services::PhotoFileName::isPhotoFileName(name)) << name.toStdString();
    // Naming the format makes the read fail for a file of any other kind; the image is then empty
    // and the width check below reports it.
    const QImage saved(QDir(h.photoFolder).filePath(name), "png");
    ASSERT_EQ(saved.width(), c.width);
    ASSERT_EQ(saved.height(), c.height);
    EXPECT_EQ(saved.hasAlphaChannel(), c.transparent);
    // The same resampling as the export is expected, and PNG loses nothing, so the rows are
    // compared for equality with no tolerance.
    const raster::BitmapPtr expected = tools::ExportScaling::resample(*photo, c.width, c.height);
    const QImage argb = saved.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < c.height; ++y)
        ASSERT_TRUE(std::equal(expected->row(y), expected->row(y) + c.width,
                               reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y))))
            << "row " << y;

    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_EQ(shownMessage(), QStringLiteral("Your image has been saved!"));
    // The bare message gets the narrow box; the fallback messages with a second line are expected
    // at a width of 600.
    EXPECT_EQ(shownDialog<lumeno::dialogs::SimpleDialog>()->viewWidth(), 400);
    EXPECT_FALSE(dialogs::DialogManager::isLocked());
    EXPECT_EQ(h.model().saveCount, 1);
    EXPECT_EQ(storedSettings().saveCount, 1);
    EXPECT_EQ(countOf("page save"), 1);
    // Saving must leave the edited photo alone: still the same bitmap object, and with the same
    // pixels in it.
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_TRUE(samePixels(*photo, *pixels));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Saving,
    testing::Values(SaveCase{"FullSizeOpaquePhotoAsRgb", false, false, nullptr, 0, 800, 600},
                    SaveCase{"TransparentPhotoAsRgba", true, false, nullptr, 0, 800, 600},
                    SaveCase{"LockedWidthCarriesTheHeight", false, false, "widthText", 400, 400, 300},
                    SaveCase{"UnlockedSideStretchesThePhoto", false, true, "widthText", 300, 300, 600}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(Export, SaveWithoutAPhotoOnlyShowsTheClickAndCancelSavesNothing) {
    press(lumeno::view::events::SaveMenuEvent::SAVE_CLICKED);
    EXPECT_EQ(clickAnimations(), 1);
    EXPECT_FALSE(dialogs::DialogManager::isShowing());

    openPhoto();
    tap(*saveMenu().saveButton());
    tapButton(QStringLiteral("Cancel"));
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
    // Runs through the whole pause after the cancel, so a save still pending would have written
    // its file by now.
    h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
    EXPECT_TRUE(savedFiles().isEmpty());

    // The cancelled dialog leaves nothing listening: the next save writes one file.
    save();
    EXPECT_EQ(savedFiles().size(), 1);
    EXPECT_EQ(h.model().saveCount, 1);
}

class UnwritableFolder : public Export {
protected:
    // A file stands where the photo folder would be made.
    UnwritableFolder()
        : Export([this](lumeno::Services& services) {
              // The parent of the wanted folder is a plain file, so the folder cannot be made
              // whatever rights the user running the test has.
              services.photoFolder = writeFile(QStringLiteral("blocker"), "x") + QStringLiteral("/LMN");
          }) {}
};

TEST_F(UnwritableFolder, SaysThePhotoWasNotSavedAndCountsNothing) {
    openPhoto();
    const raster::BitmapPtr photo = h.model().currentBitmap();
    const raster::BitmapPtr pixels = photo->clone();
    save();

    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_EQ(shownMessage(), QStringLiteral("Your image could not be saved."));
    EXPECT_FALSE(dialogs::DialogManager::isLocked());
    EXPECT_EQ(h.model().saveCount, 0);
    EXPECT_EQ(storedSettings().saveCount, 0);
    EXPECT_EQ(countOf("page save"), 0);
    // A failed save must not touch the photo either, so the user still has it after closing the
    // message.
    EXPECT_EQ(h.model().currentBitmap(), photo);
    EXPECT_TRUE(samePixels(*photo, *pixels));
    tapButton(QStringLiteral("Ok"));
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
}

// A full disk: a photo under 16 KB was once committed as an empty file and counted as saved.
TEST_F(Export, AFullDiskSaysThePhotoWasNotSavedAndLeavesNoFile) {
    openPhoto();
    tap(*saveMenu().saveButton());
    {
        // Far below any photo, so the first write of the encoded file already fails.
        const fixtures::FileSizeLimit limit(64);
        // The photo and the dialog were opened before the limit was set, so it is the save itself
        // that meets it.
        tapButton(QStringLiteral("Save"));
        h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
    }

    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_EQ(shownMessage().toStdString(), "Your image could not be saved.");
    EXPECT_EQ(h.model().saveCount, 0);
    EXPECT_EQ(storedSettings().saveCount, 0);
    EXPECT_EQ(countOf("page save"), 0);
    // Lists hidden and system entries too, unlike savedFiles(), so a partly written or temporary
    // file left behind would also be found.
    const QStringList left =
        QDir(h.photoFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// A settings file another run left at the largest counts: one more open and one more save
// must not wrap them round.
class FullCounters : public Export {
protected:
    FullCounters()
        : Export([](lumeno::Services& services) {
              // Written inside the callback because the application reads its counts at the start;
              // a file written later would not reach the model.
              lumeno::data::SaveData earlier;
              earlier.loadCount = 2147483647;
              earlier.saveCount = 2147483647;
              SettingsFile(services.settingsFolder).save(earlier);
          }) {}
};

TEST_F(FullCounters, StopAtTheLargestValue) {
    // Shows that the earlier counts were really loaded; starting from zero, the checks below would
    // test nothing about the limit.
    ASSERT_EQ(h.model().saveCount, 2147483647);
    openPhoto();
    save();
    EXPECT_EQ(savedFiles().size(), 1);
    // Opening raises one counter and saving the other, so one of each tries both limits, in memory
    // and on disk.
    EXPECT_EQ(h.model().loadCount, 2147483647);
    EXPECT_EQ(h.model().saveCount, 2147483647);
    EXPECT_EQ(storedSettings().saveCount, 2147483647);
    EXPECT_EQ(storedSettings().loadCount, 2147483647);
}

// The device is told from its facts alone; the home folder is the test's own.
class FakedDevice : public platform::services::DeviceFacts {
public:
    FakedDevice(QString os, QString home) : os_(std::move(os)), home_(std::move(home)) {}
    QString operatingSystem() const override { return os_; }
    QString manufacturer() const override { return {}; }
    // The same screen goes with every operating system string, so the system is all that differs
    // between the faked devices.
    QSize screenResolution() const override { return {1280, 800}; }
    double screenDotsPerInch() const override { return 160; }
    QString capabilitySummary() const override { return {}; }
    bool hasCamera() const override { return false; }
    QString homeFolder() const override { return home_; }
    QString desktopFolder() const override { return QDir(home_).filePath(QStringLiteral("Desktop")); }

private:
    QString os_;
    QString home_;
};

constexpr const char* ANDROID_OS = "Android 4.2 (linux 3.4.0)";

// Set before the application starts and put back when the test ends.
struct DeviceOfTest {
    // The body runs after the members are set up, so the temporary home folder already exists when
    // use() asks for its path.
    explicit DeviceOfTest(const char* os) { use(os); }
    ~DeviceOfTest() { utils::Devices::setDeviceFacts(nullptr); }
    void use(const char* os) {
        // Can be called again in the same test to change the operating system; the home folder
        // stays the same.
        utils::Devices::setDeviceFacts(std::make_shared<FakedDevice>(QString::fromLatin1(os), home.path()));
    }
    QTemporaryDir home;
};

TEST(PhotoFolder, IsTheServicesOwnOrTheDevicesWithAndroidSavingApartFromItsCamera) {
    DeviceOfTest device(ANDROID_OS);
    const QString home = device.home.path();
    const struct {
        const char* os;
        QString servicesFolder;
        // An empty optional means that the device has no photo folder at all, which is different
        // from an empty path.
        std::optional<QString> folder;
    } cases[] = {
        {ANDROID_OS, {}, home + "/Lumeno Pro"},
        {ANDROID_OS, "/elsewhere/photos", "/elsewhere/photos"},
        {"Debian GNU/Linux 12 (linux 6.1.0)", {}, home + "/LMN"},
        {"iPhone OS 6.1 iPad3,1", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        device.use(c.os);
        lumeno::Services services;
        // A folder set in the services comes before the device's own, as the second Android case
        // shows; an empty one leaves the choice to the device.
        services.photoFolder = c.servicesFolder;
        EXPECT_EQ(PhotoExport::photoFolder(services), c.folder);
    }
}

// The order of the bases matters: DeviceOfTest is built first, so the faked device is in place
// when Export starts the application, and it is destroyed last, after the application has gone.
class OnAndroid : private DeviceOfTest, public Export {
protected:
    // Clearing the folder in the services makes the export ask the device for one.
    OnAndroid()
        : DeviceOfTest(ANDROID_OS), Export([](lumeno::Services& services) { services.photoFolder.clear(); }) {
    }
    QString homeFolder() const { return home.path(); }
};

TEST_F(OnAndroid, SavesIntoTheHomeFoldersOwnFolderNotTheCameras) {
    openPhoto();
    save();
    EXPECT_EQ(shownMessage(), QString::fromLatin1("Your image has been saved!"));
    // Looks in the faked home folder itself, since the folder chosen by the device is what is
    // being tested.
    const QStringList saved = QDir(homeFolder() + "/Lumeno Pro").entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.front().startsWith("LMN-")) << saved.front().toStdString();
    EXPECT_FALSE(QDir(homeFolder() + "/DCIM").exists());
}

// In both cases the earlier saves and those of this run add up to three: 0 + 3 and 2 + 1.
struct ReviewCase {
    const char* name;
    int savedBefore;
    int savesUntilPrompt;
};

void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviewTrigger : public Export, public testing::WithParamInterface<ReviewCase> {
protected:
    // Saves from earlier runs are in the settings file the application starts with.
    ReviewTrigger()
        : Export([](lumeno::Services& services) {
              lumeno::data::SaveData earlier;
              // The parameter is set before the fixture is built, so GetParam() can already be
              // used during construction.
              earlier.saveCount = GetParam().savedBefore;
              SettingsFile(services.settingsFolder).save(earlier);
          }) {}

    // A save, then a tick for the saved message to start waiting, then "Ok".
    bool saveAndCloseMessage() {
        save();
        h.clock.advanceTicks(1);
        tapButton(QStringLiteral("Ok"));
        // True when closing the saved message has brought up the review dialog.
        return shownDialog<lumeno::dialogs::ReviewDialog>() != nullptr;
    }
};

TEST_P(ReviewTrigger, ComesOnTheClickAfterTheThirdSaveAndOnlyOnce) {
    openPhoto();
    // Goes through the saves before the one that prompts: two of them when three are needed, none
    // when the first already prompts.
    for (int i = 1; i < GetParam().savesUntilPrompt; ++i) {
        EXPECT_FALSE(saveAndCloseMessage()) << "save " << i;
        EXPECT_FALSE(dialogs::DialogManager::isShowing());
    }
    EXPECT_TRUE(saveAndCloseMessage());
    EXPECT_TRUE(h.model().reviewPrompt);
    EXPECT_EQ(h.model().saveCount, 3);
    // The flag waits in memory for the next save.
    EXPECT_FALSE(storedSettings().reviewPrompt);
    tapButton(QStringLiteral("No Thanks"));

    // The fourth save must not ask again. Its own write of the settings is the one that takes the
    // flag to disk, together with a count of 4 in both cases.
    EXPECT_FALSE(saveAndCloseMessage());
    EXPECT_FALSE(dialogs::DialogManager::isShowing());
    EXPECT_EQ(storedSettings().saveCount, 4);
    EXPECT_TRUE(storedSettings().reviewPrompt);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReviewTrigger,
                         testing::Values(ReviewCase{"ThreeSavesInOneRun", 0, 3},
                                         ReviewCase{"TwoSavesFromEarlierRuns", 2, 1}),
                         [](const testing::TestParamInfo<ReviewCase>& info) {
                             return std::string(info.param.name);
                         });

// A phone's JPEG, stored sideways (orientation 6) with its date, camera and GPS position.
TEST_F(Export, BothFormatsKeepTheDateAndCameraButNotTheLocationAndJpegIsRemembered) {
    using platform::services::PhotoFormat;
    openPhoto(exif_fixtures::withApp1(photo_fixtures::jpeg(quarters(800, 600)), exif_fixtures::cameraExif()));
    // The file holds 800 × 600 pixels and orientation 6 means a quarter turn, so the upright photo
    // is 600 × 800.
    ASSERT_EQ(h.model().currentBitmap()->width(), 600) << "stood upright at the import";

    tap(*saveMenu().saveButton());
    EXPECT_EQ(saveDialog()->format(), PhotoFormat::Png) << "PNG until another is chosen";
    chooseFormat("jpegButton");
    tapButton(QStringLiteral("Save"));
    h.clock.advance(PhotoExport::ENCODING_PAUSE_MS);
    ASSERT_EQ(savedFiles().size(), 1);
    const QString jpegName = savedFiles().front();
    EXPECT_TRUE(jpegName.endsWith(".jpg")) << jpegName.toStdString();
    EXPECT_TRUE(platform::services::PhotoFileName::isPhotoFileName(jpegName)) << jpegName.toStdString();
    const QByteArray jpeg = savedBytes(jpegName);
    // The pixels themselves are saved upright, so the size is right without any orientation tag
    // being applied.
    EXPECT_EQ(QImage::fromData(jpeg, "jpeg").size(), QSize(600, 800));
    exif_fixtures::expectKeptWithoutLocation(jpeg, 600, 800);
    // The outcome, the counters and the settings as after a PNG.
    EXPECT_EQ(shownMessage(), QString::fromLatin1(PhotoExport::SAVED_MESSAGE));
    EXPECT_EQ(h.model().saveCount, 1);
    EXPECT_EQ(storedSettings().saveCount, 1);
    EXPECT_EQ(countOf("page save"), 1);
    // The chosen format is kept in the preferences file, apart from the counters in the settings
    // file.
    EXPECT_EQ(lumeno::data::PreferencesFile(h.settingsFolder).load().saveFormat, PhotoFormat::Jpeg);

    h.clock.advanceTicks(1);
    tapButton(QStringLiteral("Ok"));
    tap(*saveMenu().saveButton());
    ASSERT_NE(saveDialog(), nullptr);
    EXPECT_EQ(saveDialog()->format(), PhotoFormat::Jpeg) << "the format last saved in";
    tapButton(QStringLiteral("Cancel"));
    // Goes back to PNG, to show that the remembered format follows the latest save in both
    // directions. The JPEG is still in the folder, and saveAs passes over it.
    const QString pngName = saveAs("pngButton");
    ASSERT_TRUE(pngName.endsWith(".png")) << pngName.toStdString();
    const QByteArray png = savedBytes(pngName);
    exif_fixtures::expectKeptWithoutLocation(png, 600, 800);
    EXPECT_TRUE(platform::services::PngTextChunk::find(png, platform::services::RecipeJson::PNG_KEYWORD));
    EXPECT_EQ(h.model().saveCount, 2);
    EXPECT_EQ(lumeno::data::PreferencesFile(h.settingsFolder).load().saveFormat, PhotoFormat::Png);
}

// The preferences file is read each time the dialog opens, so what it holds is what the next
// run offers; whatever is wrong with it gives PNG, with no message.
TEST_F(Export, TheDialogOffersTheFormatThePreferencesFileHolds) {
    using platform::services::PhotoFormat;
    openPhoto();
    const QString path = lumeno::data::PreferencesFile(h.settingsFolder).path();
    // Spaces around the key and the value and lines with other keys do no harm, but the last file
    // gives PNG although its first line is valid, because 17 + 5000 bytes is too long. The binary
    // contents come with their length because they start with a zero byte, which would otherwise
    // end the string.
    const struct {
        const char* name;
        QByteArray contents;
        PhotoFormat offered;
    } files[] = {
        {"jpeg", "save-format=jpeg\n", PhotoFormat::Jpeg},
        {"png", "save-format=png\n", PhotoFormat::Png},
        {"spaced, among unknown lines", "colour=blue\n save-format = jpeg \nx\n", PhotoFormat::Jpeg},
        {"unknown format", "save-format=gif\n", PhotoFormat::Png},
        {"binary", QByteArray("\0\xFF\xFE=\n\x01", 6), PhotoFormat::Png},
        {"empty", "", PhotoFormat::Png},
        {"too long", "save-format=jpeg\n" + QByteArray(5000, '#'), PhotoFormat::Png},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.contents);
        out.close();
        tap(*saveMenu().saveButton());
        ASSERT_NE(saveDialog(), nullptr);
        EXPECT_EQ(saveDialog()->format(), file.offered);
        // Cancelled and not saved, because a save would store its own format in the file under
        // test.
        tapButton(QStringLiteral("Cancel"));
        EXPECT_EQ(saveDialog(), nullptr);
    }
    // The file has to go first, as a folder cannot be made while a file has its name. Unlike the
    // broken contents above, a folder cannot even be opened for reading as a file.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)) << "a folder in the file's place";
    tap(*saveMenu().saveButton());
    EXPECT_EQ(saveDialog()->format(), PhotoFormat::Png);
}

} // namespace
} // namespace flows
