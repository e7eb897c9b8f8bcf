/*
 * Encodes each value as a marker byte and its payload, appended to one growing buffer. write()
 * picks the encoding from the type tag, and containers call back into it for the values they hold,
 * so output is depth-first. The tables for strings, composites and traits persist across calls to
 * write() and number their entries by first appearance; a reader must count the same way, so slots
 * have to be taken in the right order. A failure does not stop the output, it only clears the
 * valid flag.
 */
#include "kit/lib/amf/Writer.h"

#include "kit/lib/amf/Array.h"
#include "kit/lib/amf/ByteArray.h"
#include "kit/lib/amf/Dictionary.h"
#include "kit/lib/amf/Marker.h"
#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Vector.h"

#include <algorithm>
#include <bit>

namespace lib::amf {

namespace {

// One bit of the U29 tells an inline length from a reference, which halves the range left for the
// length.
constexpr std::uint64_t MAXIMUM_LENGTH = MAXIMUM_U29 >> 1;

std::uint8_t markerOf(Value::Type type) {
    switch (type) {
    case Value::Type::Array:
        return static_cast<std::uint8_t>(Marker::Array);
    case Value::Type::Object:
        return static_cast<std::uint8_t>(Marker::Object);
    case Value::Type::ByteArray:
        return static_cast<std::uint8_t>(Marker::ByteArray);
    case Value::Type::VectorInt:
        return static_cast<std::uint8_t>(Marker::VectorInt);
    case Value::Type::VectorUInt:
        return static_cast<std::uint8_t>(Marker::VectorUInt);
    case Value::Type::VectorDouble:
        return static_cast<std::uint8_t>(Marker::VectorDouble);
    case Value::Type::VectorObject:
        return static_cast<std::uint8_t>(Marker::VectorObject);
    default:
        return static_cast<std::uint8_t>(Marker::Dictionary);
    }
}

} // namespace

void Writer::write(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
        return writeByte(static_cast<std::uint8_t>(Marker::Undefined));
    case Value::Type::Null:
        return writeByte(static_cast<std::uint8_t>(Marker::Null));
    case Value::Type::Boolean:
        return writeByte(static_cast<std::uint8_t>(value.boolean() ? Marker::True : Marker::False));
    case Value::Type::Integer:
        return writeInteger(value.integer());
    case Value::Type::Double:
        return writeDouble(value.number());
    case Value::Type::String:
        // The marker belongs to the value, not to the text: member and class names go through
        // writeUtf8 without it and share the same string table.
        writeByte(static_cast<std::uint8_t>(Marker::String));
        return writeUtf8(value.string());
    case Value::Type::XmlDocument:
        return writeText(static_cast<std::uint8_t>(Marker::XmlDocument), value.string());
    case Value::Type::Xml:
        return writeText(static_cast<std::uint8_t>(Marker::Xml), value.string());
    case Value::Type::Date:
        return writeDate(value.number());
    default:
        return writeComposite(value);
    }
}

void Writer::writeInteger(std::int32_t integer) {
    if (integer < MINIMUM_INTEGER || integer > MAXIMUM_INTEGER)
        return writeDouble(integer);
    writeByte(static_cast<std::uint8_t>(Marker::Integer));
    // Masking drops the upper sign bits of a negative number: -1 becomes 0x1FFFFFFF and is written
    // as FF FF FF FF.
    writeU29(static_cast<std::uint32_t>(integer) & MAXIMUM_U29);
}

void Writer::writeDouble(double number) {
    writeByte(static_cast<std::uint8_t>(Marker::Double));
    const auto bits = std::bit_cast<std::uint64_t>(number);
    // Most significant byte first: 1.0 is written as 3F F0 followed by six zero bytes.
    for (int shift = 56; shift >= 0; shift -= 8)
        writeByte(static_cast<std::uint8_t>(bits >> shift));
}

// XML texts take a slot in the object table but are always written whole.
void Writer::writeText(std::uint8_t marker, const std::string& text) {
    writeByte(marker);
    writeLength(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    ++objectCount_;
}

void Writer::writeDate(double milliseconds) {
    writeByte(static_cast<std::uint8_t>(Marker::Date));
    writeU29(1);
    const auto bits = std::bit_cast<std::uint64_t>(milliseconds);
    for (int shift = 56; shift >= 0; shift -= 8)
        writeByte(static_cast<std::uint8_t>(bits >> shift));
    // Dates are never written as references, but the slot still has to be counted, or the indexes
    // of later composites would be off.
    ++objectCount_;
}

void Writer::writeComposite(const Value& value) {
    const auto composite = value.composite();
    // Covers a back reference whose target is gone as well as a value made from a null pointer.
    if (!composite)
        return writeByte(static_cast<std::uint8_t>(Marker::Null));
    writeByte(markerOf(value.type()));
    // Lookup is by address, so equal but separate composites are each written whole. The map owns
    // nothing, so a composite must stay alive while this writer is in use.
    if (const auto known = composites_.find(composite.get()); known != composites_.end())
        return writeU29(known->second << 1);
    // The slot is taken before the content is written, so a container gets a lower index than the
    // new composites it holds, and a cycle finds its own entry. An array at slot 0 that contains
    // itself is written there as the array marker and a U29 of 0.
    composites_.emplace(composite.get(), objectCount_++);
    switch (value.type()) {
    case Value::Type::Array:
        return writeArray(value);
    case Value::Type::Object:
        return writeObject(*value.object());
    case Value::Type::ByteArray:
        return writeByteArray(value);
    case Value::Type::VectorInt:
        return writeNumberVector(*value.vectorInt());
    case Value::Type::VectorUInt:
        return writeNumberVector(*value.vectorUInt());
    case Value::Type::VectorDouble:
        return writeNumberVector(*value.vectorDouble());
    case Value::Type::VectorObject:
        return writeObjectVector(*value.vectorObject());
    default:
        return writeDictionary(*value.dictionary());
    }
}

void Writer::writeArray(const Value& value) {
    const Array& array = *value.array();
    // The dense count comes first, but the dense items follow only after the named members and the
    // empty name that ends them.
    writeLength(array.dense.size());
    writeMembers(array.associative);
    writeUtf8("");
    for (const Value& item : array.dense)
        write(item);
}

void Writer::writeObject(const Object& object) {
    Traits traits{object.className, object.dynamic, false, {}};
    for (const Member& member : object.sealedMembers)
        traits.sealedNames.push_back(member.name);
    // Traits match only when class name, dynamic flag and sealed names, in the same order, all
    // agree.
    const auto known = std::find(traits_.begin(), traits_.end(), traits);
    if (known != traits_.end()) {
        // The low bits 01 mean an inline object with referenced traits: index 2 gives 2 << 2 | 1 =
        // 9.
        writeU29(static_cast<std::uint32_t>(known - traits_.begin()) << 2 | 0b01);
    } else {
        // The count shares the U29 with four flag bits.
        if (traits.sealedNames.size() > (MAXIMUM_U29 >> 4))
            valid_ = false;
        // The low bits 011 mean an inline object with inline traits, and bit 3 is the dynamic
        // flag. Three sealed names on a dynamic class give 48 + 8 + 3 = 59.
        writeU29(static_cast<std::uint32_t>(traits.sealedNames.size() << 4) | (object.dynamic ? 0b1000 : 0) |
                 0b011);
        writeUtf8(object.className);
        for (const std::string& name : traits.sealedNames)
            writeUtf8(name);
        // Stored before the member values are written, so a nested object with the same traits can
        // already refer to them.
        traits_.push_back(std::move(traits));
    }
    // These values carry no names; a reader matches them to the sealed names by position.
    for (const Member& member : object.sealedMembers)
        write(member.value);
    if (!object.dynamic)
        return;
    writeMembers(object.dynamicMembers);
    writeUtf8("");
}

// Named members are ended by the empty name, so an empty name cannot be written.
void Writer::writeMembers(const std::vector<Member>& members) {
    for (const Member& member : members) {
        if (member.name.empty()) {
            valid_ = false;
            continue;
        }
        writeUtf8(member.name);
        write(member.value);
    }
}

// Items carry no marker of their own, because the vector's marker already fixes their type.
template <typename T> void Writer::writeNumberVector(const Vector<T>& vector) {
    writeLength(vector.items.size());
    writeByte(vector.fixed ? 1 : 0);
    for (const T item : vector.items) {
        if constexpr (std::is_same_v<T, double>) {
            const auto bits = std::bit_cast<std::uint64_t>(item);
            writeUInt32(static_cast<std::uint32_t>(bits >> 32));
            writeUInt32(static_cast<std::uint32_t>(bits));
        } else {
            writeUInt32(static_cast<std::uint32_t>(item));
        }
    }
}

void Writer::writeObjectVector(const Vector<Value>& vector) {
    writeLength(vector.items.size());
    writeByte(vector.fixed ? 1 : 0);
    writeUtf8(vector.typeName);
    for (const Value& item : vector.items)
        write(item);
}

void Writer::writeDictionary(const Dictionary& dictionary) {
    writeLength(dictionary.entries.size());
    writeByte(dictionary.weakKeys ? 1 : 0);
    // Keys are full values too, so a new composite key takes its slot in the object table before
    // its value does.
    for (const auto& [key, value] : dictionary.entries) {
        write(key);
        write(value);
    }
}

void Writer::writeByteArray(const Value& value) {
    const ByteArray& bytes = *value.byteArray();
    writeLength(bytes.bytes.size());
    bytes_.insert(bytes_.end(), bytes.bytes.begin(), bytes.bytes.end());
}

void Writer::writeUtf8(const std::string& text) {
    // The empty string never enters the table and must not use up an index; a U29 of 1 is an
    // inline length of 0.
    if (text.empty())
        return writeU29(1);
    if (const auto known = strings_.find(text); known != strings_.end())
        return writeU29(known->second << 1);
    // The size before insertion is the new index, so the first string gets 0 and the second 1.
    strings_.emplace(text, static_cast<std::uint32_t>(strings_.size()));
    writeLength(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::writeLength(std::uint64_t length) {
    if (length > MAXIMUM_LENGTH) {
        valid_ = false;
        length = 0;
    }
    // The low bit marks an inline length: 5 becomes 5 << 1 | 1 = 11.
    writeU29(static_cast<std::uint32_t>(length << 1 | 1));
}

// Seven bits go into each byte, high group first, with the top bit set when another byte follows:
// 300 becomes 82 2C.
void Writer::writeU29(std::uint32_t value) {
    if (value < 0x80) {
        writeByte(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        writeByte(static_cast<std::uint8_t>(value >> 7 | 0x80));
        writeByte(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        writeByte(static_cast<std::uint8_t>(value >> 14 | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 7 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        // The fourth byte carries eight full bits and no continuation flag, and 7 + 7 + 7 + 8 =
        // 29, hence the shifts of 22, 15 and 8. 0x200000 becomes 80 C0 80 00.
        writeByte(static_cast<std::uint8_t>((value >> 22 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 15 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 8 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>(value));
    }
}

void Writer::writeUInt32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        writeByte(static_cast<std::uint8_t>(value >> shift));
}

} // namespace lib::amf
