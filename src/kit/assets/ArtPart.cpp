/*
 * Looks up parts by exact name in a parsed tree, returning pointers into that tree, which stay
 * valid only while it lives unchanged.
 */
#include "kit/assets/ArtPart.h"

namespace assets {

const ArtPart* ArtPart::child(const QString& childName) const {
    for (const ArtPart& part : children) {
        if (part.name == childName)
            return &part;
    }
    for (const auto& frame : frames) {
        for (const ArtPart& part : frame) {
            if (part.name == childName)
                return &part;
        }
    }
    return nullptr;
}

// Depth first: a match nested inside an earlier child is returned before a direct child that comes
// later.
const ArtPart* ArtPart::find(const QString& partName) const {
    if (name == partName)
        return this;
    for (const ArtPart& part : children) {
        if (const ArtPart* found = part.find(partName))
            return found;
    }
    for (const auto& frame : frames) {
        for (const ArtPart& part : frame) {
            if (const ArtPart* found = part.find(partName))
                return found;
        }
    }
    return nullptr;
}

} // namespace assets
