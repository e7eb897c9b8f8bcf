/*
 * Detaches a named part from its art instance for the caller, or makes an empty container of that
 * name when there is none.
 */
#include "lumeno/view/TakePart.h"

#include "kit/assets/Assets.h"
#include "platform/display/Container.h"

namespace lumeno::view {

std::shared_ptr<platform::display::DisplayObject> takePart(const platform::display::DisplayObject& instance,
                                                           const std::string& name) {
    std::shared_ptr<platform::display::DisplayObject> part = assets::Assets::part(instance, name);
    if (!part) {
        part = std::make_shared<platform::display::Container>();
        part->setName(name);
        return part;
    }
    // The shared pointer above keeps the part alive once its parent lets go.
    if (platform::display::Container* holder = part->parent())
        holder->removeChild(*part);
    return part;
}

} // namespace lumeno::view
