#pragma once

#include "kit/lib/amf/Member.h"
#include "kit/lib/amf/Traits.h"
#include "kit/lib/amf/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lib::amf {

// Reads AMF 3 values from a byte buffer, with the string, object and traits reference tables
// shared by every value read from it. Hostile input is refused with a message: every length is
// checked against the bytes left before anything is allocated, nesting is bounded, and the text
// that references may copy is budgeted, so no input makes the reader crash, hang or balloon.
class Reader {
public:
    static constexpr int MAXIMUM_DEPTH = 64;
    static constexpr std::size_t MAXIMUM_DECODED_BYTES = 16u << 20;

    // The reader only looks at the bytes, which must outlive it.
    explicit Reader(std::span<const std::uint8_t> bytes);
    explicit Reader(std::vector<std::uint8_t>&&) = delete;

    // The next value, or none with error() set; after an error every read fails.
    std::optional<Value> read();
    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t position() const { return position_; }
    const std::string& error() const { return error_; }

private:
    struct TableEntry {
        Value value;
        bool complete = false;
    };

    Value readValue(int depth);
    Value readString();
    Value readXml(bool document);
    Value readDate();
    Value readArray(int depth);
    Value readObject(int depth);
    Value readByteArray();
    template <typename T> Value readNumberVector();
    Value readObjectVector(int depth);
    Value readDictionary(int depth);

    const Traits& readTraits(std::uint32_t header);
    std::vector<Member> readDynamicMembers(int depth);
    // Reads the header shared by every referenceable kind; answers the referenced value, or none
    // with the inline length or count in *inlineValue.
    std::optional<Value> readReferenceOr(std::uint32_t& inlineValue);
    Value objectReference(std::uint32_t index);
    std::size_t beginComposite(Value value);

    std::string readUtf8();
    std::uint8_t readByte();
    std::uint32_t readU29();
    std::uint32_t readUInt32();
    double readDouble();
    // Refuses a count of items of at least itemSize bytes each that the bytes left cannot hold.
    void requireRoom(std::uint64_t count, std::size_t itemSize) const;
    void chargeDecoded(std::size_t bytes);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t decodedBytes_ = 0;
    std::string error_;
    std::vector<std::string> strings_;
    std::vector<TableEntry> objects_;
    std::vector<Traits> traits_;
};

} // namespace lib::amf
