#pragma once

#include <memory>

namespace lumeno::dialogs {
class SimpleDialog;
}

namespace lumeno::photos {

// The import's and the export's messages: a message dialog with the single button "Ok", shown
// without the lock, so "Ok" or a click on the overlay closes it.
class OkMessage {
public:
    static constexpr int BUTTON_WIDTH = 150;
    static constexpr const char* OK = "Ok";

    // A height of 0 keeps the height the dialog's art gives it.
    static std::shared_ptr<dialogs::SimpleDialog> show(const char* text, int width, int height = 0);
};

} // namespace lumeno::photos
