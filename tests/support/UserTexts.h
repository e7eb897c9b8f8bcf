#pragma once

// Texts the user reads, written out here rather than taken from the code that shows them, so a
// changed text fails the tests that check it.
namespace user_texts {

inline constexpr const char* IMPORT_ERROR =
    "Woops, unable to open image. \n\nYou may have disabled file permissions when installing the app. "
    "\nCheck your system settings, and restart the app.";

} // namespace user_texts
