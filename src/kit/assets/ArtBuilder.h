#pragma once

#include "kit/assets/ArtPart.h"
#include "kit/assets/ArtSymbol.h"
#include "platform/display/DisplayObject.h"

#include <memory>

namespace assets {

// Makes display objects from the parts of a symbol: a group becomes a Container, a graphic an
// ArtGraphic, a state button a StateButton, a clip a Clip (showing frame 1, stopped), a text
// field a TextField with the art's font, colour and alignment. Every call builds new objects.
class ArtBuilder {
public:
    static std::shared_ptr<platform::display::DisplayObject>
    build(const std::shared_ptr<const ArtSymbol>& symbol, const ArtPart& part);
};

} // namespace assets
