#pragma once

#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/SimpleDialog.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/events/SaveMenuEvent.h"
#include "platform/services/photo/PhotoFixtures.h"
#include "support/AppHarness.h"
#include "support/PixelHelpers.h"
#include "support/StageHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace flows {

using fixtures::samePixels;
using stage_helpers::centreOf;

// The label button of that label anywhere under root, or nullptr.
inline lumeno::components::LabelButton* buttonLabelled(const platform::display::DisplayObject& root,
                                                       const QString& label) {
    const auto* container = dynamic_cast<const platform::display::Container*>(&root);
    if (!container)
        return nullptr;
    for (const auto& child : container->children()) {
        auto* button = dynamic_cast<lumeno::components::LabelButton*>(child.get());
        if (button && button->label() == label)
            return button;
        if (auto* found = buttonLabelled(*child, label))
            return found;
    }
    return nullptr;
}

// A photo with edges for the sharpening to find: four flat quarters.
inline QImage quarters(int width, int height) {
    return photo_fixtures::quarters(width, height, 0x2E5C9A, 0xF2B87A, 0x4E7A3A, 0xC8D0D8);
}

// The real application on a stage of the given size with its menus in; photos are files made in a
// temporary folder, chosen in the fake photo library or handed over as the desktop does.
class Flow : public testing::Test {
protected:
    explicit Flow(int width = 1024, int height = 768, const AppHarness::Configure& configure = {})
        : h(width, height, 160, {}, configure) {
        h.clock.advance(1000 + 700);
    }
    ~Flow() override { dialogs::DialogManager::removeDialogs(); }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString jpeg(const QString& name, int width, int height, int orientation = 1) {
        return writeFile(name, photo_fixtures::jpegWithOrientation(quarters(width, height), orientation));
    }

    lumeno::view::SaveMenu& saveMenu() { return *h.mainView().saveMenu(); }
    void tap(const platform::display::DisplayObject& object) { h.tap(centreOf(object)); }
    void press(const char* type) { saveMenu().dispatchEvent(lumeno::view::events::SaveMenuEvent(type)); }
    // Open, with the library handing over file.
    void open(const QString& file) {
        h.photoBrowser->addPick(file);
        tap(*saveMenu().openButton());
    }

    // The dialog on screen, if it is of class T.
    template <class T> T* shownDialog() {
        return dialogs::DialogManager::isShowing() ? dynamic_cast<T*>(dialogs::DialogManager::dialog().get())
                                                   : nullptr;
    }
    QString shownMessage() {
        auto* message = shownDialog<lumeno::dialogs::SimpleDialog>();
        return message ? message->message()->text() : QString();
    }
    void tapButton(const QString& label) {
        const auto* dialog = dialogs::DialogManager::dialog().get();
        auto* button = dialog ? buttonLabelled(*dialog, label) : nullptr;
        ASSERT_NE(button, nullptr) << label.toStdString();
        tap(*button);
    }
    int clickAnimations() { return stage_helpers::clickAnimations(*h.stage); }
    std::vector<std::string>& reports() { return h.analytics->reports; }
    int countOf(const std::string& report) {
        return static_cast<int>(std::count(reports().begin(), reports().end(), report));
    }

    QTemporaryDir files;
    AppHarness h;
};

} // namespace flows
