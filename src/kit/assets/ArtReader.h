#pragma once

#include "kit/assets/ArtSymbol.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace assets {

// Reads one art file (SVG) into a symbol. Element ids are part names: a <text> with an id is a
// text field; a group with child groups up, over and down (and optionally hit) is a state
// button; a group (or the whole file) with child groups frame1 … frameN is a clip; any other
// element that holds named parts is a group; everything else is drawing, rendered as a graphic.
// A data-slice="top right bottom left" attribute names the edges kept when a graphic or state
// button is stretched. Ids may repeat between parts (every state button has its own up).
class ArtReader {
public:
    // nullptr, with the reason in error when given, for a file that is not a usable SVG.
    static std::shared_ptr<const ArtSymbol> read(const QString& name, const QByteArray& svg,
                                                 QString* error = nullptr);
};

} // namespace assets
