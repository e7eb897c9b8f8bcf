#pragma once

#include "kit/assets/Assets.h"
#include "platform/display/Container.h"

#include <memory>
#include <string>

namespace components {

// Moves the named part of kind T out of an art instance, keeping its art position, look and
// text, so a control can adopt it. Missing art (nullptr), or art that lacks the part or has it of
// another kind, gives a new empty T of that name: the control stays whole and shows nothing there.
template <class T = platform::display::DisplayObject>
std::shared_ptr<T> takeArtPart(const platform::display::DisplayObject* art, const std::string& name) {
    std::shared_ptr<T> part = art ? assets::Assets::part<T>(*art, name) : nullptr;
    if (!part) {
        part = std::make_shared<T>();
        part->setName(name);
        return part;
    }
    if (platform::display::Container* holder = part->parent())
        holder->removeChild(*part);
    return part;
}

} // namespace components
