/*
 * Sends synthetic drag and drop events to a HostWindow and checks which files it accepts and
 * passes to its file drop handler. The fixture fills a temporary folder and records each handler
 * call as one list of paths, so a test can check both the number of calls and their contents. The
 * drag helper returns the window's answers to the enter and to the drop as a pair.
 */
#include "platform/host/HostWindow.h"

#include "platform/motion/ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace platform::host {
namespace {

// A window over a folder holding a photo, a text file and a folder whose name looks like a photo.
class HostWindowDropTest : public testing::Test {
protected:
    HostWindowDropTest() {
        touch("photo.png");
        touch("PORTRAIT.JPG");
        touch("IMG_0042.HEIC");
        touch("still.avif");
        touch("notes.txt");
        // The name alone would pass for a photo, so refusing it takes a look at the file system.
        QDir(folder.path()).mkdir("album.png");
        window.setFileDropHandler([this](const QStringList& paths) { dropped.push_back(paths); });
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void touch(const QString& name) {
        // Opening for writing creates the file and nothing is written, so the images are empty and
        // acceptance cannot depend on their content. The function returns void because ASSERT_TRUE
        // needs that.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The events keep a bare pointer to this data, so the caller must hold the result until drag()
    // has returned.
    static std::unique_ptr<QMimeData> carrying(const QList<QUrl>& urls) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    // Whether the window takes the drag when it enters, and then the drop.
    std::pair<bool, bool> drag(const QMimeData& data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        // The drop is sent even when the enter was refused, so the window has to decide on it
        // separately.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }

    // Members are built in this order: the stage needs the clock, and the window needs the stage.
    QTemporaryDir folder;
    motion::ManualClock clock;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(clock);
    HostWindow window{stage};
    std::vector<QStringList> dropped;
};

TEST_F(HostWindowDropTest, OneLocalImageFileReachesTheHandler) {
    for (const char* name : {"photo.png", "PORTRAIT.JPG", "IMG_0042.HEIC", "still.avif"}) {
        SCOPED_TRACE(name);
        // The fixture lives through the whole loop, so the record of the previous name must go
        // first.
        dropped.clear();
        const auto data = carrying({QUrl::fromLocalFile(path(name))});
        EXPECT_EQ(drag(*data), std::make_pair(true, true));
        EXPECT_EQ(dropped, std::vector<QStringList>{QStringList{path(name)}});
    }
}

TEST_F(HostWindowDropTest, SeveralFilesReachTheHandlerAsOneDropOfTheImagesInDragOrder) {
    // Of five URLs, the text file, the folder and the remote photo drop out. The other two arrive
    // in one call, PORTRAIT.JPG first as dragged, although photo.png was created first.
    const auto data =
        carrying({QUrl::fromLocalFile(path("notes.txt")), QUrl::fromLocalFile(path("PORTRAIT.JPG")),
                  QUrl::fromLocalFile(path("album.png")), QUrl("https://example.com/photo.png"),
                  QUrl::fromLocalFile(path("photo.png"))});
    EXPECT_EQ(drag(*data), std::make_pair(true, true));
    const QStringList images{path("PORTRAIT.JPG"), path("photo.png")};
    EXPECT_EQ(dropped, std::vector<QStringList>{images});
}

TEST_F(HostWindowDropTest, ADragWithoutALocalImageFileIsRefused) {
    const struct {
        const char* what;
        QList<QUrl> urls;
    } cases[] = {
        {"a text file", {QUrl::fromLocalFile(path("notes.txt"))}},
        {"a text file and a folder",
         {QUrl::fromLocalFile(path("notes.txt")), QUrl::fromLocalFile(path("album.png"))}},
        {"a folder named like a photo", {QUrl::fromLocalFile(path("album.png"))}},
        {"a file that is gone", {QUrl::fromLocalFile(path("gone.png"))}},
        {"a remote photo", {QUrl("https://example.com/photo.png")}},
        {"no file at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = carrying(c.urls);
        EXPECT_EQ(drag(*data), std::make_pair(false, false));
    }
    // The path of an existing photo sent as plain text is refused too: a file has to come as a
    // URL.
    auto text = std::make_unique<QMimeData>();
    text->setText(path("photo.png"));
    EXPECT_EQ(drag(*text), std::make_pair(false, false));
    EXPECT_TRUE(dropped.empty());
}

TEST_F(HostWindowDropTest, WithoutAHandlerEvenAPhotoIsRefused) {
    // Clearing the handler makes the window refuse at the enter already, not just at the drop.
    window.setFileDropHandler(nullptr);
    const auto data = carrying({QUrl::fromLocalFile(path("photo.png"))});
    EXPECT_EQ(drag(*data), std::make_pair(false, false));
}

} // namespace
} // namespace platform::host
