#pragma once

namespace platform::display {

// Layer composites an object's subtree on its own first; an Erase child inside a layer then
// cuts its shape out of what the layer drew below it (the crop overlay's window). Outside a
// layer, Erase draws like Normal.
enum class BlendMode { Normal, Layer, Erase };

} // namespace platform::display
