#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

namespace assets {

// How the art draws a text field: taken from a <text> element's font, fill and anchor.
struct ArtTextStyle {
    QString fontFamily = QStringLiteral("DejaVu Sans");
    // In pixels.
    double fontSize = 12;
    bool bold = false;
    // 0xRRGGBB.
    std::uint32_t color = 0x000000;
    double opacity = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The width of the text box (the element's inline-size); 0 lets the box fit the text.
    double boxWidth = 0;
    // Marked class="input": the user types into it.
    bool editable = false;
};

} // namespace assets
