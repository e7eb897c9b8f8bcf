#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumeno::data {

// The record of the settings file: the model's counters that survive a restart. On disk it is a
// zlib stream holding one AMF 3 object of class "saveData".
struct SaveData {
    static constexpr const char* CLASS_NAME = "saveData";
    // The record is a few dozen bytes, but another writer may pad it or add members; only what
    // inflates beyond the settings file's own cap is refused.
    static constexpr std::size_t MAXIMUM_CONTENT_SIZE = 1024 * 1024;

    std::int32_t loadCount = 0;
    std::int32_t saveCount = 0;
    bool reviewPrompt = false;
    std::optional<std::string> initToken;

    // The file's bytes; the same values always give the same bytes.
    std::vector<std::uint8_t> encode() const;
    // None unless the bytes are a zlib stream holding exactly one "saveData" object. Members are
    // matched by name: a missing one, or one of an unusable type, keeps its default; unknown ones
    // are ignored.
    static std::optional<SaveData> decode(std::span<const std::uint8_t> bytes);

    bool operator==(const SaveData&) const = default;
};

} // namespace lumeno::data
