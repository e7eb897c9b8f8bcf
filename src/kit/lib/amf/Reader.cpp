/*
 * Decodes AMF 3 values from a span of bytes. read() calls readValue(), which picks a method by
 * marker and recurses for nested values. Strings, objects and traits each have a table that
 * references index into, so entries must be added in the order the encoder numbered them. The
 * tables, the position and the total of copied text carry on from one read() to the next.
 * Malformed input throws ReadError, which read() turns into a stored message.
 */
#include "kit/lib/amf/Reader.h"

#include "kit/lib/amf/Array.h"
#include "kit/lib/amf/ByteArray.h"
#include "kit/lib/amf/Dictionary.h"
#include "kit/lib/amf/Marker.h"
#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Vector.h"

#include <bit>
#include <cstdio>
#include <new>

namespace lib::amf {

namespace {

// Unwinds a read from any depth to read(), which turns it into the error message.
struct ReadError {
    std::string message;
};

[[noreturn]] void refuse(std::string message) {
    throw ReadError{std::move(message)};
}

std::string hexByte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

} // namespace

Reader::Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

std::optional<Value> Reader::read() {
    // An error is final: the position and the tables were left in the middle of a value, so
    // nothing after it could be read reliably.
    if (!error_.empty())
        return std::nullopt;
    try {
        return readValue(0);
    } catch (const ReadError& error) {
        error_ = error.message + " at byte " + std::to_string(position_);
    } catch (const std::bad_alloc&) {
        error_ = "out of memory";
    }
    return std::nullopt;
}

Value Reader::readValue(int depth) {
    // The top value has depth 0 and each level of nesting adds one. The limit bounds the
    // recursion, and so the stack that deeply nested input can use.
    if (depth > MAXIMUM_DEPTH)
        refuse("values nested deeper than " + std::to_string(MAXIMUM_DEPTH) + " levels");
    const std::uint8_t marker = readByte();
    switch (static_cast<Marker>(marker)) {
    case Marker::Undefined:
        return Value();
    case Marker::Null:
        return Value(nullptr);
    case Marker::False:
        return Value(false);
    case Marker::True:
        return Value(true);
    case Marker::Integer: {
        // For -1 the 29 bits are 0x1FFFFFFF; shifted left they give 0xFFFFFFF8, which is -8 as
        // signed, and shifting back gives -1.
        const std::uint32_t bits = readU29();
        // Sign-extend from bit 28.
        return Value(static_cast<std::int32_t>(bits << 3) >> 3);
    }
    case Marker::Double:
        return Value(readDouble());
    case Marker::String:
        return readString();
    case Marker::XmlDocument:
        return readXml(true);
    case Marker::Date:
        return readDate();
    case Marker::Array:
        return readArray(depth);
    case Marker::Object:
        return readObject(depth);
    case Marker::Xml:
        return readXml(false);
    case Marker::ByteArray:
        return readByteArray();
    case Marker::VectorInt:
        return readNumberVector<std::int32_t>();
    case Marker::VectorUInt:
        return readNumberVector<std::uint32_t>();
    case Marker::VectorDouble:
        return readNumberVector<double>();
    case Marker::VectorObject:
        return readObjectVector(depth);
    case Marker::Dictionary:
        return readDictionary(depth);
    }
    // Steps back so that the error message gives the offset of the marker itself.
    --position_;
    refuse("unknown marker " + hexByte(marker));
}

Value Reader::readString() {
    return Value(readUtf8());
}

Value Reader::readXml(bool document) {
    std::uint32_t length = 0;
    if (auto referenced = readReferenceOr(length))
        return *referenced;
    requireRoom(length, 1);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    Value value = document ? Value::xmlDocument(std::move(text)) : Value::xml(std::move(text));
    objects_.push_back({value, true});
    return value;
}

Value Reader::readDate() {
    std::uint32_t unused = 0;
    if (auto referenced = readReferenceOr(unused))
        return *referenced;
    Value value = Value::date(readDouble());
    objects_.push_back({value, true});
    return value;
}

Value Reader::readArray(int depth) {
    std::uint32_t denseCount = 0;
    if (auto referenced = readReferenceOr(denseCount))
        return *referenced;
    auto array = std::make_shared<Array>();
    // The array takes its table index before its contents are read, because nested objects take
    // the following ones and may refer back to it. The table entry and the local pointer share one
    // Array, so filling it here fills the entry too.
    const std::size_t index = beginComposite(Value(std::shared_ptr<const Array>(array)));
    array->associative = readDynamicMembers(depth);
    // The named members have used up input by now, so the room is checked only here; each dense
    // value needs at least its marker byte.
    requireRoom(denseCount, 1);
    array->dense.reserve(denseCount);
    for (std::uint32_t i = 0; i < denseCount; ++i)
        array->dense.push_back(readValue(depth + 1));
    objects_[index].complete = true;
    // Nested reads may have moved the table, so the entry is found by index and not by a kept
    // reference.
    return objects_[index].value;
}

Value Reader::readObject(int depth) {
    // From the low bit up, the header says: inline object, inline traits, externalizable, dynamic,
    // then the sealed member count. 0x2B (binary 101011) is an inline dynamic object with 2 sealed
    // members.
    const std::uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header >> 1);
    const bool traitsReferenced = (header & 2) == 0;
    const Traits& traits = readTraits(header);
    if (traits.externalizable)
        refuse("the externalizable class \"" + traits.className + "\" has a private encoding");
    // Reading member values may add traits and move the table, so the traits are copied out.
    const std::string className = traits.className;
    const std::vector<std::string> sealedNames = traits.sealedNames;
    if (traitsReferenced) {
        // Referenced traits repeat their names at almost no cost in input, so the copies count
        // towards the limit; readUtf8() has already dealt with inline names.
        chargeDecoded(className.size());
        for (const std::string& name : sealedNames)
            chargeDecoded(name.size());
    }

    auto object = std::make_shared<Object>();
    object->className = className;
    object->dynamic = traits.dynamic;
    const std::size_t index = beginComposite(Value(std::shared_ptr<const Object>(object)));
    // Referenced traits may come from much earlier, so their count is checked against the input
    // left now.
    requireRoom(sealedNames.size(), 1);
    object->sealedMembers.reserve(sealedNames.size());
    for (const std::string& name : sealedNames)
        object->sealedMembers.push_back({name, readValue(depth + 1)});
    if (object->dynamic)
        object->dynamicMembers = readDynamicMembers(depth);
    objects_[index].complete = true;
    return objects_[index].value;
}

const Traits& Reader::readTraits(std::uint32_t header) {
    if ((header & 2) == 0) {
        const std::uint32_t index = header >> 2;
        if (index >= traits_.size())
            refuse("traits reference " + std::to_string(index) + " out of range");
        return traits_[index];
    }
    Traits traits;
    traits.externalizable = (header & 4) != 0;
    traits.dynamic = (header & 8) != 0;
    traits.className = readUtf8();
    if (!traits.externalizable) {
        const std::uint32_t sealedCount = header >> 4;
        requireRoom(sealedCount, 1);
        traits.sealedNames.reserve(sealedCount);
        for (std::uint32_t i = 0; i < sealedCount; ++i)
            traits.sealedNames.push_back(readUtf8());
    }
    traits_.push_back(std::move(traits));
    return traits_.back();
}

// Reads name and value pairs up to an empty name, which ends the list; array and object members
// share this form.
std::vector<Member> Reader::readDynamicMembers(int depth) {
    std::vector<Member> members;
    for (;;) {
        std::string name = readUtf8();
        if (name.empty())
            return members;
        Value value = readValue(depth + 1);
        members.push_back({std::move(name), std::move(value)});
    }
}

Value Reader::readByteArray() {
    std::uint32_t length = 0;
    if (auto referenced = readReferenceOr(length))
        return *referenced;
    requireRoom(length, 1);
    auto bytes = std::make_shared<ByteArray>();
    bytes->bytes.assign(bytes_.begin() + position_, bytes_.begin() + position_ + length);
    position_ += length;
    Value value(std::shared_ptr<const ByteArray>(std::move(bytes)));
    objects_.push_back({value, true});
    return value;
}

template <typename T> Value Reader::readNumberVector() {
    std::uint32_t count = 0;
    if (auto referenced = readReferenceOr(count))
        return *referenced;
    auto vector = std::make_shared<Vector<T>>();
    vector->fixed = readByte() != 0;
    // With 12 bytes left this accepts three 32-bit items but only one double.
    requireRoom(count, sizeof(T));
    vector->items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, double>)
            vector->items.push_back(readDouble());
        else
            vector->items.push_back(static_cast<T>(readUInt32()));
    }
    Value value(std::shared_ptr<const Vector<T>>(std::move(vector)));
    // Numbers cannot refer back to the vector, so it enters the table already complete.
    objects_.push_back({value, true});
    return value;
}

Value Reader::readObjectVector(int depth) {
    std::uint32_t count = 0;
    if (auto referenced = readReferenceOr(count))
        return *referenced;
    auto vector = std::make_shared<Vector<Value>>();
    const std::size_t index = beginComposite(Value(std::shared_ptr<const Vector<Value>>(vector)));
    vector->fixed = readByte() != 0;
    vector->typeName = readUtf8();
    requireRoom(count, 1);
    vector->items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        vector->items.push_back(readValue(depth + 1));
    objects_[index].complete = true;
    return objects_[index].value;
}

Value Reader::readDictionary(int depth) {
    std::uint32_t count = 0;
    if (auto referenced = readReferenceOr(count))
        return *referenced;
    auto dictionary = std::make_shared<Dictionary>();
    const std::size_t index = beginComposite(Value(std::shared_ptr<const Dictionary>(dictionary)));
    dictionary->weakKeys = readByte() != 0;
    requireRoom(count, 2);
    dictionary->entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Two statements fix the order, key first; as arguments of one call they could be read in
        // either order.
        Value key = readValue(depth + 1);
        Value value = readValue(depth + 1);
        dictionary->entries.emplace_back(std::move(key), std::move(value));
    }
    objects_[index].complete = true;
    return objects_[index].value;
}

// Returns the earlier value when the low bit is clear; otherwise puts the remaining bits in
// inlineValue and returns nothing. Header 6 is reference 3, header 7 an inline length or count of
// 3.
std::optional<Value> Reader::readReferenceOr(std::uint32_t& inlineValue) {
    const std::uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header >> 1);
    inlineValue = header >> 1;
    return std::nullopt;
}

Value Reader::objectReference(std::uint32_t index) {
    if (index >= objects_.size())
        refuse("object reference " + std::to_string(index) + " out of range");
    const TableEntry& entry = objects_[index];
    // An entry still being read means a cycle, such as an array that holds itself; a back
    // reference stands in, since an owning one would keep the cycle alive for ever.
    if (!entry.complete)
        return Value::backReference(entry.value);
    chargeDecoded(entry.value.string().size());
    return entry.value;
}

std::size_t Reader::beginComposite(Value value) {
    objects_.push_back({std::move(value), false});
    return objects_.size() - 1;
}

std::string Reader::readUtf8() {
    const std::uint32_t header = readU29();
    if ((header & 1) == 0) {
        const std::uint32_t index = header >> 1;
        if (index >= strings_.size())
            refuse("string reference " + std::to_string(index) + " out of range");
        chargeDecoded(strings_[index].size());
        return strings_[index];
    }
    const std::uint32_t length = header >> 1;
    requireRoom(length, 1);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    // The empty string is never sent by reference, so it takes no slot in the table.
    if (!text.empty())
        strings_.push_back(text);
    return text;
}

std::uint8_t Reader::readByte() {
    if (position_ >= bytes_.size())
        refuse("the input ends inside a value");
    return bytes_[position_++];
}

// Up to three bytes give 7 bits each, the high bit meaning that more follows; a fourth gives all
// 8, 29 in total. 0x81 0x00 reads as 128.
std::uint32_t Reader::readU29() {
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t byte = readByte();
        if ((byte & 0x80) == 0)
            return (value << 7) | byte;
        value = (value << 7) | (byte & 0x7F);
    }
    return (value << 8) | readByte();
}

std::uint32_t Reader::readUInt32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | readByte();
    return value;
}

double Reader::readDouble() {
    // The bytes arrive highest first and form the bit pattern of the double: 0x3F 0xF0 and six
    // zero bytes give 1.0.
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | readByte();
    return std::bit_cast<double>(bits);
}

// Called before memory is reserved or a run of bytes is taken, so a false length fails early.
// Dividing the room avoids the overflow that multiplying the count could cause: with 10 bytes left
// and items of 4, a count of 2 passes and 3 is refused.
void Reader::requireRoom(std::uint64_t count, std::size_t itemSize) const {
    const std::size_t left = bytes_.size() - position_;
    if (count > left / itemSize)
        refuse("a length of " + std::to_string(count) + " exceeds the " + std::to_string(left) +
               " bytes left");
}

void Reader::chargeDecoded(std::size_t bytes) {
    decodedBytes_ += bytes;
    if (decodedBytes_ > MAXIMUM_DECODED_BYTES)
        refuse("references copy more than " + std::to_string(MAXIMUM_DECODED_BYTES) + " bytes of text");
}

} // namespace lib::amf
