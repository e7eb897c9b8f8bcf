#pragma once

#include "picture/recipe/Recipe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace platform::services {

// A recipe as JSON text, the form it is stored and shared in (see docs/RECIPE.md):
// {"version": 1, "import": {...}, "steps": [{"tool": ..., ...}, ...]}.
//
// The full form keeps the import's file facts (path, size, modification time, SHA-1), so the
// application can find the original again. The shareable form, the one a saved picture carries,
// leaves them out: a shared picture names no file of the user's, and keeps only what a replay
// needs (the first bitmap's size, the orientation and originalScale).
//
// Decoding checks everything before it builds anything: a damaged document (not JSON, another
// version, an unknown tool id, a missing or mistyped field, a value out of range, a size no photo
// has, effects unchecked that were never checked) gives a message naming the place and the
// problem, never part of a recipe.
class RecipeJson {
public:
    static constexpr int VERSION = 1;
    // The keyword of the PNG text chunk (iTXt) a saved photo carries its recipe in.
    static constexpr const char* PNG_KEYWORD = "Lumeno recipe";
    static constexpr qsizetype MAX_BYTES = 16 * 1024 * 1024;

    enum class Form { Full, Shareable };

    struct Decoded {
        // Set exactly when the error is empty.
        std::optional<recipe::Recipe> recipe;
        QString error;
    };

    static QJsonObject toJson(const recipe::Recipe& recipe, Form form);
    // Compact UTF-8.
    static QByteArray encode(const recipe::Recipe& recipe, Form form);
    static Decoded decode(const QByteArray& json);
};

} // namespace platform::services
