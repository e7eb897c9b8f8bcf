#pragma once

#include <cstdint>

namespace lib::amf {

// The type marker that starts every AMF 3 value.
enum class Marker : std::uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUInt = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// Integers travel as 29-bit two's complement; anything outside goes as a double.
constexpr std::int32_t MINIMUM_INTEGER = -(1 << 28);
constexpr std::int32_t MAXIMUM_INTEGER = (1 << 28) - 1;
// The largest U29, which bounds every length and reference index.
constexpr std::uint32_t MAXIMUM_U29 = (1u << 29) - 1;

} // namespace lib::amf
