/*
 * Checks the AMF3 writer from two sides: against fixed bytes written out by hand, and by passing
 * its output through the reader and comparing the result with the original value. The helpers
 * build values, write each one with a fresh writer and read the bytes back, failing the test if
 * either side reports an error. Sharing and cycles have their own test because equality of content
 * alone would not show that two members are the same object. The last test covers a value that has
 * no valid encoding.
 */
#include "kit/lib/amf/Writer.h"
#include "kit/lib/amf/Array.h"
#include "kit/lib/amf/ByteArray.h"
#include "kit/lib/amf/Dictionary.h"
#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Reader.h"
#include "kit/lib/amf/Vector.h"

#include "kit/lib/amf/ByteFixture.h"

#include <gtest/gtest.h>

#include <limits>

using lib::amf::Array;
using lib::amf::Member;
using lib::amf::Object;
using lib::amf::Reader;
using lib::amf::Value;
using lib::amf::Vector;
using lib::amf::Writer;

namespace {

// A new writer for each call starts with empty reference tables, which is why the expected bytes
// below can count their references from index 0.
std::vector<std::uint8_t> written(const Value& value) {
    Writer writer;
    writer.write(value);
    EXPECT_TRUE(writer.isValid());
    return writer.bytes();
}

// Bytes left over after the first value also count as a failure. When reading fails, a default
// Value is returned, so the caller's comparison goes on without touching an empty optional.
Value readBack(const std::vector<std::uint8_t>& bytes) {
    Reader reader(bytes);
    const auto value = reader.read();
    EXPECT_TRUE(value) << reader.error();
    EXPECT_TRUE(reader.atEnd());
    return value.value_or(Value());
}

template <typename T, typename... Args> std::shared_ptr<const T> make(Args&&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

// Each call makes a separate object, so two points share their traits but not their identity. To
// test object references, pass the same Value twice instead.
Value point(std::int32_t x, std::int32_t y) {
    auto object = std::make_shared<Object>();
    object->className = "Pt";
    object->sealedMembers = {{"x", Value(x)}, {"y", Value(y)}};
    return Value(std::shared_ptr<const Object>(object));
}

Value array(std::vector<Value> dense, std::vector<Member> associative = {}) {
    auto made = std::make_shared<Array>();
    made->dense = std::move(dense);
    made->associative = std::move(associative);
    return Value(std::shared_ptr<const Array>(made));
}

struct EncodingCase {
    const char* name;
    Value value;
    std::vector<std::uint8_t> bytes;
};

TEST(AmfWriter, WritesTheFormatsOwnEncodings) {
    // Integers carry 7 bits a byte with the high bit as "more follows": 200 is 1 * 128 + 72, hence
    // 81 48. A fourth byte carries 8 bits, which gives the 29-bit range. Lengths and references
    // share one number whose low bit means "inline": "ab" is 2 << 1 | 1 = 05, and its repeat is
    // index 0, so 00. The empty string is written as 01 and not as a reference. The second point's
    // 01 marks an inline object whose traits are reference 0.
    const EncodingCase cases[] = {
        {"integer in one byte", Value(5), byteFixture({0x04, 0x05})},
        {"integer in two bytes", Value(200), byteFixture({0x04, 0x81, 0x48})},
        {"largest 29-bit integer", Value(268435455), byteFixture({0x04, 0xBF, 0xFF, 0xFF, 0xFF})},
        {"smallest 29-bit integer", Value(-268435456), byteFixture({0x04, 0xC0, 0x80, 0x80, 0x00})},
        {"integer beyond 29 bits goes as a double", Value(268435456),
         byteFixture({0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0})},
        {"negative integer beyond 29 bits", Value(std::numeric_limits<std::int32_t>::min()),
         byteFixture({0x05, 0xC1, 0xE0, 0, 0, 0, 0, 0, 0})},
        {"repeated string by reference", array({Value("ab"), Value("ab"), Value("")}),
         byteFixture({0x09, 0x07, 0x01, 0x06, 0x05, "ab", 0x06, 0x00, 0x06, 0x01})},
        {"second object of a class by traits reference", array({point(1, 2), point(3, 4)}),
         byteFixture({0x09, 0x05, 0x01, 0x0A, 0x23, 0x05, "Pt", 0x03, "x", 0x03, "y", 0x04, 1, 0x04, 2, //
                      0x0A, 0x01, 0x04, 3,    0x04, 4})},
        {"dynamic object ends its members with the empty name",
         Value(make<Object>(Object{{}, "", true, {}, {{"a", Value(true)}}})),
         byteFixture({0x0A, 0x0B, 0x01, 0x03, "a", 0x03, 0x01})},
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(written(c.value), c.bytes) << c.name;
}

TEST(AmfWriter, RoundTripsEveryKind) {
    // The text with an accent takes 6 bytes for 5 characters, so a length counted in characters
    // would fail here. 0xFFFFFFFF would turn negative if the unsigned vector were handled as a
    // signed one.
    const Value values[] = {
        Value(),
        Value(nullptr),
        Value(true),
        Value(false),
        Value(0),
        Value(-1),
        Value(-268435456),
        Value(0.1),
        Value(-std::numeric_limits<double>::infinity()),
        Value(""),
        Value("h\xC3\xA9llo"),
        Value::date(1199836800000.0),
        Value::xmlDocument("<a/>"),
        Value::xml("<b/>"),
        Value(make<lib::amf::ByteArray>(lib::amf::ByteArray{{}, {0, 1, 255}})),
        Value(make<Vector<std::int32_t>>(Vector<std::int32_t>{{}, true, "", {-5, 7}})),
        Value(make<Vector<std::uint32_t>>(Vector<std::uint32_t>{{}, false, "", {0xFFFFFFFFu}})),
        Value(make<Vector<double>>(Vector<double>{{}, false, "", {1.25, -0.0}})),
        Value(make<Vector<Value>>(Vector<Value>{{}, false, "Pt", {point(1, 2), Value(nullptr)}})),
        Value(make<lib::amf::Dictionary>(lib::amf::Dictionary{{}, true, {{point(0, 0), Value("origin")}}})),
        array({Value(1), array({Value("nested")})}, {{"key", Value(2.5)}}),
        Value(make<Object>(Object{{},
                                  "Shape",
                                  true,
                                  {{"corner", point(5, 6)}, {"name", Value("box")}},
                                  {{"extra", Value(nullptr)}}})),
    };
    for (const Value& value : values)
        EXPECT_EQ(readBack(written(value)), value) << "type " << static_cast<int>(value.type());
}

TEST(AmfWriter, KeepsSharingAndCyclesThroughAReadBack) {
    // A shared point is written once and read back as one object.
    const Value shared = point(1, 2);
    const Value pair = readBack(written(array({shared, shared})));
    ASSERT_TRUE(pair.array());
    EXPECT_EQ(pair.array()->dense[0].object(), pair.array()->dense[1].object());

    // A graph that contains itself writes back to the very bytes it was read from.
    const auto cyclic = byteFixture({0x0A, 0x13, 0x01, 0x03, "s", 0x0A, 0x00});
    // 0x13 announces one sealed member, and the closing 0A 00 points back at object 0, which is
    // still being written. The writer therefore has to register an object before it writes the
    // members. Comparing bytes also avoids walking the cycle.
    EXPECT_EQ(written(readBack(cyclic)), cyclic);
}

TEST(AmfWriter, ReportsWhatTheFormatCannotExpress) {
    // The helper written() can't be used here, since it expects the writer to stay valid.
    Writer writer;
    writer.write(Value(make<Object>(Object{{}, "", true, {}, {{"", Value(1)}}})));
    EXPECT_FALSE(writer.isValid()) << "an empty dynamic member name would end the members early";
}

} // namespace
