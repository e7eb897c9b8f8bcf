/*
 * Holds the raw bytes of one AMF byte array, compared by content.
 */
#pragma once

#include "kit/lib/amf/Composite.h"

#include <cstdint>
#include <vector>

namespace lib::amf {

struct ByteArray : Composite {
    std::vector<std::uint8_t> bytes;

    bool operator==(const ByteArray&) const = default;
};

} // namespace lib::amf
