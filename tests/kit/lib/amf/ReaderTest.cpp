/*
 * Feeds hand-written AMF3 bytes to the reader and compares the values it returns, from scalars
 * through containers to references. Well-formed single values go through one helper that also
 * demands that the input is used up. The later tests turn to bad input: damaged, cut short, nested
 * too deeply or asking for too much copied text, where a read must yield no value. Reference tests
 * depend on the order in which strings, traits and objects enter the reader's tables, so
 * reordering their bytes changes what an index means.
 */
#include "kit/lib/amf/Reader.h"
#include "kit/lib/amf/Array.h"
#include "kit/lib/amf/ByteArray.h"
#include "kit/lib/amf/Dictionary.h"
#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Vector.h"

#include "kit/lib/amf/ByteFixture.h"

#include <gtest/gtest.h>

#include <limits>

using lib::amf::Reader;
using lib::amf::Value;

namespace {

// Checks with EXPECT because the fatal ASSERT macros need a function that returns void. After a
// failed read the caller gets an undefined value, so the test goes on to report a mismatch instead
// of dereferencing an empty optional.
Value readOne(const std::vector<std::uint8_t>& bytes) {
    Reader reader(bytes);
    const auto value = reader.read();
    EXPECT_TRUE(value) << reader.error();
    EXPECT_TRUE(reader.atEnd());
    return value.value_or(Value());
}

struct ScalarCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Value expected;
};

TEST(AmfReader, ReadsScalarsInEveryEncodedWidth) {
    // Integers carry seven bits per byte, with the top bit announcing another byte, except that a
    // fourth byte gives all eight. So 0x81 0x00 is 1 << 7 = 128. The 29 bits are signed: 0xC0 0x80
    // 0x80 0x00 sets only the highest one and gives -268435456. String lengths are shifted left
    // once with the low bit set to mark inline text: 0x0D is 6 << 1 | 1, six bytes, as the
    // accented letter takes two.
    const ScalarCase cases[] = {
        {"undefined", byteFixture({0x00}), Value()},
        {"null", byteFixture({0x01}), Value(nullptr)},
        {"false", byteFixture({0x02}), Value(false)},
        {"true", byteFixture({0x03}), Value(true)},
        {"one-byte integer", byteFixture({0x04, 0x7F}), Value(127)},
        {"two-byte integer", byteFixture({0x04, 0x81, 0x00}), Value(128)},
        {"three-byte integer", byteFixture({0x04, 0xFF, 0xFF, 0x7F}), Value(0x1FFFFF)},
        {"largest integer", byteFixture({0x04, 0xBF, 0xFF, 0xFF, 0xFF}), Value(268435455)},
        {"minus one", byteFixture({0x04, 0xFF, 0xFF, 0xFF, 0xFF}), Value(-1)},
        {"smallest integer", byteFixture({0x04, 0xC0, 0x80, 0x80, 0x00}), Value(-268435456)},
        {"double", byteFixture({0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}), Value(1.5)},
        {"empty string", byteFixture({0x06, 0x01}), Value("")},
        {"utf-8 string", byteFixture({0x06, 0x0D, "h\xC3\xA9llo"}), Value("h\xC3\xA9llo")},
        {"date", byteFixture({0x08, 0x01, 0x42, 0x71, 0x75, 0xBD, 0x8A, 0x40, 0x00, 0x00}),
         Value::date(1199836800000.0)},
        {"xml document", byteFixture({0x07, 0x09, "<a/>"}), Value::xmlDocument("<a/>")},
        {"xml", byteFixture({0x0B, 0x09, "<b/>"}), Value::xml("<b/>")},
    };
    for (const ScalarCase& c : cases)
        EXPECT_EQ(readOne(c.bytes), c.expected) << c.name;
}

// The header 0x0B is binary 1011: inline object, inline traits, not externalizable, dynamic, and
// zero sealed members in the bits above. An empty class name follows, then name and value pairs
// until an empty name, 0x01, ends them.
TEST(AmfReader, ReadsAnonymousObjectWithOnlyDynamicMembers) {
    // What a writer of plain ActionScript objects sends: no class, no sealed members.
    const Value value =
        readOne(byteFixture({0x0A, 0x0B, 0x01, 0x03, "a", 0x04, 0x01, 0x03, "b", 0x06, 0x03, "x", 0x01}));
    const auto object = value.object();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->className, "");
    EXPECT_TRUE(object->dynamic);
    EXPECT_TRUE(object->sealedMembers.empty());
    ASSERT_TRUE(object->member("a") && object->member("b"));
    EXPECT_EQ(*object->member("a"), Value(1));
    EXPECT_EQ(*object->member("b"), Value("x"));
    EXPECT_EQ(object->member("c"), nullptr);
}

// The header 0x23 announces inline traits with two sealed members, while 0x01 means an inline
// object with traits number 0. The string index 0 is "Pt" although an empty string was read
// earlier, because empty strings take no place in the table. The array enters the object table
// before its elements, so it is object 0 and the first point is object 1, written as 1 << 1 =
// 0x02.
TEST(AmfReader, ResolvesTraitsStringAndObjectReferences) {
    // [Pt{x: 1, y: 2}, Pt{x: 3, y: 4} by traits reference, "Pt" by string reference, the first
    // point by object reference]
    const Value value =
        readOne(byteFixture({0x09, 0x09, 0x01,                                               //
                             0x0A, 0x23, 0x05, "Pt", 0x03, "x", 0x03, "y", 0x04, 1, 0x04, 2, //
                             0x0A, 0x01, 0x04, 3,    0x04, 4,                                //
                             0x06, 0x00,                                                     //
                             0x0A, 0x02}));
    const auto array = value.array();
    ASSERT_TRUE(array);
    ASSERT_EQ(array->dense.size(), 4u);
    const auto second = array->dense[1].object();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->className, "Pt");
    ASSERT_EQ(second->sealedMembers.size(), 2u);
    EXPECT_EQ(second->sealedMembers[0].name, "x");
    EXPECT_EQ(second->sealedMembers[1].value, Value(4));
    EXPECT_EQ(array->dense[2], Value("Pt"));
    EXPECT_EQ(array->dense[3].object(), array->dense[0].object()) << "a reference shares the object";
}

TEST(AmfReader, ReadsArraysVectorsByteArraysAndDictionaries) {
    // Count 1 << 1 | 1 = 0x03 covers the dense part only. The named entries come first, here k
    // with false, and an empty name ends them before the dense item 7.
    const Value array = readOne(byteFixture({0x09, 0x03, 0x03, "k", 0x02, 0x01, 0x04, 7}));
    ASSERT_TRUE(array.array());
    EXPECT_EQ(array.array()->associative.size(), 1u);
    EXPECT_EQ(array.array()->associative[0].name, "k");
    EXPECT_EQ(array.array()->dense, std::vector<Value>{Value(7)});

    // The count 2 is written as 0x05, then a byte tells whether the length is fixed, then come
    // plain four-byte big-endian items without markers.
    const Value ints = readOne(byteFixture({0x0D, 0x05, 0x01, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(ints.vectorInt());
    EXPECT_TRUE(ints.vectorInt()->fixed);
    EXPECT_EQ(ints.vectorInt()->items, (std::vector<std::int32_t>{1, -1}));

    const Value uints = readOne(byteFixture({0x0E, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(uints.vectorUInt());
    EXPECT_EQ(uints.vectorUInt()->items, std::vector<std::uint32_t>{0xFFFFFFFFu});

    const Value doubles = readOne(byteFixture({0x0F, 0x03, 0x00, 0xC0, 0x04, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(doubles.vectorDouble());
    EXPECT_EQ(doubles.vectorDouble()->items, std::vector<double>{-2.5});

    // Items of an object vector are full values with their own markers, and the type name before
    // them is not enforced: a null and a string are read under "Pt".
    const Value objects = readOne(byteFixture({0x10, 0x05, 0x00, 0x05, "Pt", 0x01, 0x06, 0x03, "s"}));
    ASSERT_TRUE(objects.vectorObject());
    EXPECT_EQ(objects.vectorObject()->typeName, "Pt");
    EXPECT_EQ(objects.vectorObject()->items, (std::vector<Value>{Value(nullptr), Value("s")}));

    const Value bytes = readOne(byteFixture({0x0C, 0x07, 1, 2, 0}));
    ASSERT_TRUE(bytes.byteArray());
    EXPECT_EQ(bytes.byteArray()->bytes, (std::vector<std::uint8_t>{1, 2, 0}));

    // The byte after the count is the weak keys flag. Keys are full values with markers, not bare
    // names as in an object.
    const Value dictionary = readOne(byteFixture({0x11, 0x03, 0x01, 0x06, 0x03, "k", 0x04, 5}));
    ASSERT_TRUE(dictionary.dictionary());
    EXPECT_TRUE(dictionary.dictionary()->weakKeys);
    ASSERT_EQ(dictionary.dictionary()->entries.size(), 1u);
    EXPECT_EQ(dictionary.dictionary()->entries[0].first, Value("k"));
    EXPECT_EQ(dictionary.dictionary()->entries[0].second, Value(5));
}

TEST(AmfReader, SelfReferenceIsHeldWeaklySoTheGraphIsFreed) {
    // {s: <this object>}
    std::weak_ptr<const lib::amf::Object> watched;
    {
        // The header 0x13 is an inline object with one sealed member, and 0x0A 0x00 refers to
        // object 0. The object must therefore enter the table before its members are read.
        const Value value = readOne(byteFixture({0x0A, 0x13, 0x01, 0x03, "s", 0x0A, 0x00}));
        const auto object = value.object();
        ASSERT_TRUE(object);
        const Value& self = object->sealedMembers.at(0).value;
        // A strong pointer here would make the object own itself, and it would never be freed. The
        // reference still leads to the same object while another owner keeps that alive.
        EXPECT_TRUE(self.isBackReference());
        EXPECT_EQ(self.object(), object);
        watched = object;
    }
    EXPECT_TRUE(watched.expired());
}

TEST(AmfReader, ReadsConsecutiveValuesWithSharedTables) {
    // The second value is only a reference to string 0, so it can be read only if the reader keeps
    // its tables from one read to the next.
    const auto bytes = byteFixture({0x06, 0x05, "ab", 0x06, 0x00});
    Reader reader(bytes);
    EXPECT_EQ(reader.read(), Value("ab"));
    EXPECT_EQ(reader.read(), Value("ab"));
    EXPECT_TRUE(reader.atEnd());
}

struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

TEST(AmfReader, RefusesDamagedInputWithAMessage) {
    // Several cases claim far more than follows. The length 0xBF 0xFF 0xFF 0xFF decodes to
    // 0x0FFFFFFF, which after dropping the low bit asks for 134217727 bytes or elements. The
    // vector of ints asks for 64 items, 256 bytes, and has four bytes. The externalizable class is
    // refused for its kind, not its length: the 0x04 bit in its header is set.
    const DamagedCase cases[] = {
        {"empty", {}},
        {"unknown marker", byteFixture({0x12})},
        {"string reference beyond the table", byteFixture({0x06, 0x00})},
        {"object reference beyond the table", byteFixture({0x09, 0x02})},
        {"traits reference beyond the table", byteFixture({0x0A, 0x01})},
        {"string longer than the input", byteFixture({0x06, 0xBF, 0xFF, 0xFF, 0xFF, "abc"})},
        {"array count beyond the input", byteFixture({0x09, 0xBF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"sealed count beyond the input", byteFixture({0x0A, 0xBF, 0xFF, 0xFF, 0xF3, 0x01})},
        {"vector of doubles beyond the input", byteFixture({0x0F, 0x05, 0x00, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"vector of ints beyond the input", byteFixture({0x0D, 0x81, 0x01, 0x00, 0, 0, 0, 0})},
        {"dictionary count beyond the input", byteFixture({0x11, 0xBF, 0xFF, 0xFF, 0xFF, 0x00})},
        {"byte array beyond the input", byteFixture({0x0C, 0x09, 1, 2})},
        {"externalizable class",
         byteFixture({0x0A, 0x07, 0x43, "flex.messaging.io.ArrayCollection", 0x09, 0x01, 0x01})},
        {"dynamic members never ended", byteFixture({0x0A, 0x0B, 0x01, 0x03, "a", 0x04, 0x01})},
    };
    for (const DamagedCase& c : cases) {
        Reader reader(c.bytes);
        EXPECT_FALSE(reader.read()) << c.name;
        EXPECT_FALSE(reader.error().empty()) << c.name;
    }
}

TEST(AmfReader, RefusesEveryTruncationOfAValidStream) {
    // Mixes a named entry, a dynamic object, a string reference and a dictionary with a vector as
    // its key. The last eight bytes are the date's double, so even the longest cut leaves a value
    // incomplete.
    const auto whole =
        byteFixture({0x09, 0x05, 0x03, "k",  0x05, 0x40, 0,    0,    0,    0,    0,    0,    0,    0x01, //
                     0x0A, 0x1B, 0x05, "Pt", 0x03, "x",  0x04, 0x81, 0x00, 0x03, "d",  0x06, 0x00,
                     0x01, //
                     0x11, 0x03, 0x00, 0x0D, 0x03, 0x00, 0,    0,    0,    9,    0x08, 0x01, 0,    0,
                     0,    0,    0,    0,    0,    0});
    // The whole stream has to be readable first; otherwise the cuts below could fail for an
    // unrelated reason and prove nothing.
    ASSERT_TRUE(Reader(whole).read());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Reader reader(std::span(whole.data(), length));
        EXPECT_FALSE(reader.read()) << "cut after " << length << " bytes";
    }
}

// Each level is an array with one dense element and no named entries, and a null closes the
// innermost one. For a count of 2 the bytes are 09 03 01, 09 03 01, 01.
std::vector<std::uint8_t> nestedArrays(int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
    bytes.push_back(0x01);
    return bytes;
}

TEST(AmfReader, BoundsNesting) {
    // The limit is inclusive: exactly this many arrays inside each other are still accepted, and
    // the null in the innermost one does not count as a further level.
    const auto deepest = nestedArrays(Reader::MAXIMUM_DEPTH);
    EXPECT_TRUE(Reader(deepest).read());
    // Deep enough to overflow the stack if the reader recursed without a bound.
    const auto tooDeep = nestedArrays(200000);
    Reader deep(tooDeep);
    EXPECT_FALSE(deep.read());
    // The message must name nesting, so a refusal for some other reason does not pass.
    EXPECT_NE(deep.error().find("nested"), std::string::npos) << deep.error();
}

TEST(AmfReader, RefusesReferencesThatWouldCopyTooMuchText) {
    // A 1000-byte string and 20000 references to it: 40 kB of input asking for 20 MB of text.
    const std::uint32_t header = 20001 << 1 | 1;
    // The count is written in the four-byte form. The header is 40003, giving 0x80, 0x81, 0x9C and
    // 0x43, and the 0x01 after it ends the empty named part.
    std::vector<std::uint8_t> bytes{0x09,
                                    0x80,
                                    static_cast<std::uint8_t>(0x80 | (header >> 15)),
                                    static_cast<std::uint8_t>(0x80 | (header >> 8 & 0x7F)),
                                    static_cast<std::uint8_t>(header),
                                    0x01};
    // The length 0x8F 0x51 is 15 * 128 + 81 = 2001, which is 1000 << 1 | 1.
    bytes.insert(bytes.end(), {0x06, 0x8F, 0x51});
    bytes.insert(bytes.end(), 1000, 'a');
    for (int i = 0; i < 20000; ++i)
        bytes.insert(bytes.end(), {0x06, 0x00});
    Reader reader(bytes);
    // The counts and references here are all valid, so length checks alone would let the input
    // through; the refusal has to come from a limit on copied text.
    EXPECT_FALSE(reader.read());
    EXPECT_NE(reader.error().find("copy"), std::string::npos) << reader.error();
}

} // namespace
