#pragma once

#include "kit/lib/amf/Traits.h"
#include "kit/lib/amf/Value.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lib::amf {

struct Composite;
struct Dictionary;
struct Member;
struct Object;
template <typename T> struct Vector;

// Writes AMF 3 values into one buffer. Strings, composites and traits met again within the same
// buffer are written as references, as the format intends; a composite met again while it is
// still being written (a cycle) becomes a reference too, so every graph ends.
class Writer {
public:
    void write(const Value& value);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // False once a length or a count went beyond what the format can express (2^28 - 1); what
    // was written is then unusable.
    bool isValid() const { return valid_; }

private:
    void writeInteger(std::int32_t integer);
    void writeDouble(double number);
    void writeText(std::uint8_t marker, const std::string& text);
    void writeDate(double milliseconds);
    void writeComposite(const Value& value);
    void writeArray(const Value& value);
    void writeObject(const Object& object);
    void writeMembers(const std::vector<Member>& members);
    template <typename T> void writeNumberVector(const Vector<T>& vector);
    void writeObjectVector(const Vector<Value>& vector);
    void writeDictionary(const Dictionary& dictionary);
    void writeByteArray(const Value& value);

    void writeUtf8(const std::string& text);
    void writeLength(std::uint64_t length);
    void writeU29(std::uint32_t value);
    void writeUInt32(std::uint32_t value);
    void writeByte(std::uint8_t byte) { bytes_.push_back(byte); }

    std::vector<std::uint8_t> bytes_;
    bool valid_ = true;
    std::unordered_map<std::string, std::uint32_t> strings_;
    std::unordered_map<const Composite*, std::uint32_t> composites_;
    std::uint32_t objectCount_ = 0;
    std::vector<Traits> traits_;
};

} // namespace lib::amf
