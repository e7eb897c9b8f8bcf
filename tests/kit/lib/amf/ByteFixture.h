#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

// Hand-written AMF fixtures: numbers are single bytes, texts are copied byte by byte, so a
// fixture reads like the format's grammar: {0x06, 0x05, "hi"}.
inline std::vector<std::uint8_t>
byteFixture(std::initializer_list<std::variant<int, std::string_view>> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts) {
        if (const int* byte = std::get_if<int>(&part))
            bytes.push_back(static_cast<std::uint8_t>(*byte));
        else
            for (const char c : std::get<std::string_view>(part))
                bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}
