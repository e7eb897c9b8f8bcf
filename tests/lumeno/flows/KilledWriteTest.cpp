#include "lumeno/data/SettingsFile.h"
#include "platform/services/photo/PhotoWriter.h"
#include "support/AppHarness.h"
#include "support/KilledChild.h"
#include "support/Sanitizers.h"
#include "support/TestSeed.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>

namespace {

using fixtures::KilledChild;
using lumeno::data::SaveData;
using lumeno::data::SettingsFile;
using platform::services::PhotoWriter;
using std::chrono::microseconds;

constexpr const char* PHOTO_NAME = "LMN-0F1E2D3C4B5A69788796A5B4C3D2E1F0.png";

// Each run writes new content over the old in a child process and kills it with SIGKILL at a
// random moment between the start of the write and a little past its end, as timed by the same
// write elsewhere just before. Whatever the moment, the file then holds the old content or the
// new, and once the application has started again no temporary file is left beside it.
class KilledWrite : public testing::Test {
protected:
    static constexpr int RUNS = sanitizers::rounds(200, 50);
    static constexpr double DELAY_SPREAD = 1.25;

    ~KilledWrite() override {
        std::cout << RUNS << " kills: " << kept_ << " kept the old content, " << RUNS - kept_
                  << " left the new, " << leftovers_ << " left a temporary file for the start to clear"
                  << std::endl;
    }

    // Times write into the scratch folder, then kills it writing into folder; false with a
    // failure when either child never got to work.
    bool killWriting(const std::function<void(const QString& folder)>& write, const QString& folder) {
        const std::optional<microseconds> taken = KilledChild::time([&] { write(scratchFolder); });
        if (!taken) {
            ADD_FAILURE() << "the timed write never finished";
            return false;
        }
        const auto longest = static_cast<long long>(static_cast<double>(taken->count()) * DELAY_SPREAD);
        delay_ = microseconds(std::uniform_int_distribution<long long>(0, longest)(random_));
        taken_ = *taken;
        if (!KilledChild::killAfterStart([&] { write(folder); }, delay_)) {
            ADD_FAILURE() << "the killed write never began";
            return false;
        }
        leftovers_ += entries(folder).size() > 1;
        return true;
    }

    // The next start, with every step the application takes at start, its clean-up among them.
    void startApplication() {
        AppHarness next(640, 480, 160, settingsFolder,
                        [this](lumeno::Services& services) { services.photoFolder = photoFolder; });
    }

    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Where a failing run stands, to repeat it.
    std::string run(int index) const {
        std::ostringstream text;
        text << "run " << index << " of seed " << seed_ << ": killed " << delay_.count() << " us into a "
             << taken_.count() << " us write";
        return text.str();
    }

    void countKept(bool old) { kept_ += old; }

    const std::uint64_t seed_ = testSeed("LUMENO_KILL_SEED");
    std::mt19937_64 random_{seed_};
    QTemporaryDir root;
    const QString settingsFolder = QDir(root.path()).filePath("settings");
    const QString photoFolder = QDir(root.path()).filePath("LMN");
    const QString scratchFolder = QDir(root.path()).filePath("scratch");

private:
    microseconds delay_{0};
    microseconds taken_{0};
    int kept_ = 0;
    int leftovers_ = 0;
};

class KilledSettingsWrite : public KilledWrite {
protected:
    // A new record each time, its token of any length up to a few hundred characters.
    SaveData record() {
        SaveData data;
        data.loadCount = static_cast<std::int32_t>(random_());
        data.saveCount = static_cast<std::int32_t>(random_());
        data.reviewPrompt = random_() & 1;
        if (random_() & 1) {
            std::string token(random_() % 400, ' ');
            for (char& c : token)
                c = static_cast<char>(' ' + random_() % 95);
            data.initToken = token;
        }
        return data;
    }
};

TEST_F(KilledSettingsWrite, LeavesTheOldOrTheNewRecordAndNoTemporaryFile) {
    SaveData old = record();
    ASSERT_TRUE(SettingsFile(settingsFolder).save(old));
    for (int i = 0; i < RUNS; ++i) {
        SaveData next = record();
        ASSERT_TRUE(
            killWriting([&](const QString& folder) { SettingsFile(folder).save(next); }, settingsFolder));
        const std::optional<SaveData> stored = SettingsFile(settingsFolder).load();
        ASSERT_TRUE(stored) << run(i) << ": the file does not decode";
        ASSERT_TRUE(*stored == old || *stored == next) << run(i) << ": neither the old record nor the new";
        countKept(*stored == old);
        startApplication();
        ASSERT_EQ(entries(settingsFolder), QStringList{SettingsFile::FILE_NAME}) << run(i);
        old = *stored;
    }
}

class KilledPhotoWrite : public KilledWrite {
protected:
    // Noise, so the file is as large as its size allows, of any size up to 480 × 480; a third
    // of them with transparency, which is written as RGBA.
    raster::BitmapPtr bitmap() {
        std::uniform_int_distribution<int> side(1, 480);
        auto bitmap = std::make_shared<raster::BitmapData>(side(random_), side(random_));
        const std::uint32_t opaque = random_() % 3 ? 0xFF000000u : 0;
        std::uint32_t state = static_cast<std::uint32_t>(random_());
        for (std::size_t i = 0; i < bitmap->pixelCount(); ++i) {
            state = state * 1664525u + 1013904223u;
            bitmap->pixels()[i] = state | opaque;
        }
        return bitmap;
    }

    // Qt reads an opaque PNG as RGB32 (alpha 255) and one with alpha as ARGB32, both the
    // bitmap's own layout.
    static bool holds(const QImage& image, const raster::BitmapData& bitmap) {
        if (image.width() != bitmap.width() || image.height() != bitmap.height())
            return false;
        const QImage argb =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < bitmap.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
            if (!std::equal(row, row + bitmap.width(), bitmap.row(y)))
                return false;
        }
        return true;
    }
};

TEST_F(KilledPhotoWrite, LeavesTheOldOrTheNewPixelsAndNoTemporaryFile) {
    raster::BitmapPtr old = bitmap();
    ASSERT_TRUE(PhotoWriter::write(*old, photoFolder, PHOTO_NAME).ok);
    for (int i = 0; i < RUNS; ++i) {
        raster::BitmapPtr next = bitmap();
        ASSERT_TRUE(killWriting([&](const QString& folder) { PhotoWriter::write(*next, folder, PHOTO_NAME); },
                                photoFolder));
        const QImage stored(QDir(photoFolder).filePath(PHOTO_NAME), "png");
        ASSERT_FALSE(stored.isNull()) << run(i) << ": the file does not decode";
        const bool keptOld = holds(stored, *old);
        ASSERT_TRUE(keptOld || holds(stored, *next)) << run(i) << ": neither the old pixels nor the new";
        countKept(keptOld);
        startApplication();
        ASSERT_EQ(entries(photoFolder), QStringList{PHOTO_NAME}) << run(i);
        if (!keptOld)
            old = next;
    }
}

} // namespace
