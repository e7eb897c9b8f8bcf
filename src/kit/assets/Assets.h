#pragma once

#include "kit/assets/ArtSymbol.h"
#include "platform/display/DisplayObject.h"

#include <QString>
#include <memory>
#include <string>

namespace assets {

// The catalogue of art symbols: every piece of chrome is one SVG file, <name>.svg, in the art
// folder. Each file is read once, when it is first asked for; every create() builds a new,
// independent instance, so views never share art. Views take named parts out of an instance
// and adopt them; the instance is only a carrier.
//
// The art folder is, in order: the one given to setFolder(); "art" beside the executable;
// share/lumeno/art beside its folder (an installation's bin, or any program folder of a build).
class Assets {
public:
    // A new instance of the symbol, or nullptr when there is no such symbol or its file cannot
    // be read (said once on the log). A symbol with frames is a Clip held at frame 1; one that is
    // a single drawing is an ArtGraphic; any other is a Container of its parts.
    static std::shared_ptr<platform::display::DisplayObject> create(const std::string& name);
    // A new instance of one named part of the symbol, wherever it lies in it, or nullptr.
    static std::shared_ptr<platform::display::DisplayObject> createPart(const std::string& name,
                                                                        const std::string& part);

    // The first object named part in the instance's subtree (the instance itself included),
    // nearest first, of class T; nullptr when there is none.
    template <class T = platform::display::DisplayObject>
    static std::shared_ptr<T> part(const platform::display::DisplayObject& instance,
                                   const std::string& part) {
        return std::dynamic_pointer_cast<T>(findPart(instance, part));
    }

    // The parsed symbol, or nullptr; for code that needs the art's own description of it.
    static std::shared_ptr<const ArtSymbol> symbol(const std::string& name);
    static bool contains(const std::string& name) { return symbol(name) != nullptr; }

    static QString folder();
    // Uses another folder from now on and forgets the symbols read so far; empty goes back to
    // the usual places.
    static void setFolder(const QString& folder);

private:
    static std::shared_ptr<platform::display::DisplayObject>
    findPart(const platform::display::DisplayObject& instance, const std::string& part);
};

} // namespace assets
