/*
 * Checks how a settings record turns into bytes and back. A SaveData becomes one AMF object inside
 * a zlib stream, and decode goes the other way: it inflates under a size cap, reads the object and
 * picks out its members by name. Two kinds of bad input are kept apart: a file that is not such a
 * record gives no value, while a missing or mistyped member leaves its field at the default.
 * storedFile builds the records whose members differ in order, type or number from what encode
 * writes.
 */
#include "lumeno/data/SaveData.h"

#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Writer.h"
#include "kit/lib/compression/Zlib.h"

#include <gtest/gtest.h>

using lib::amf::Member;
using lib::amf::Object;
using lib::amf::Value;
using lib::compression::Zlib;
using lumeno::data::SaveData;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A settings file as another AMF writer could have made it.
Bytes storedFile(const std::string& className, std::vector<Member> sealed, std::vector<Member> dynamic = {}) {
    auto object = std::make_shared<Object>();
    object->className = className;
    // Set even when no dynamic members are passed, as in the object that encode writes; the
    // dynamic list then consists of its end mark alone.
    object->dynamic = true;
    object->sealedMembers = std::move(sealed);
    object->dynamicMembers = std::move(dynamic);
    lib::amf::Writer writer;
    writer.write(Value(std::shared_ptr<const Object>(object)));
    return Zlib::compress(writer.bytes());
}

TEST(SaveData, FirstRunRecordIsTheExactAmfObject) {
    const Bytes file = SaveData().encode();
    const auto content = Zlib::decompress(file, SaveData::MAXIMUM_CONTENT_SIZE);
    ASSERT_TRUE(content);
    // Each name follows its length in bytes, doubled plus one: "saveData" has 8, so 0x11;
    // "saveCount" has 9, so 0x13; "reviewPrompt" has 12, so 0x19. Renaming or reordering a member
    // changes these bytes.
    Bytes expected{0x0A, 0x4B, 0x11};
    for (const std::string_view part :
         {"saveData", "\x13saveCount", "\x13loadCount", "\x19reviewPrompt", "\x13initToken"})
        expected.insert(expected.end(), part.begin(), part.end());
    // 0, 0, false, null, then the empty name that ends the dynamic members.
    expected.insert(expected.end(), {0x04, 0x00, 0x04, 0x00, 0x02, 0x01, 0x01});
    EXPECT_EQ(*content, expected);

    const auto decoded = SaveData::decode(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->loadCount, 0);
    EXPECT_EQ(decoded->saveCount, 0);
    EXPECT_FALSE(decoded->reviewPrompt);
    EXPECT_FALSE(decoded->initToken);
}

TEST(SaveData, RoundTripsItsValues) {
    // The fields are given as loadCount, saveCount, reviewPrompt, initToken, so the load count
    // comes first here although the file stores saveCount first.
    const SaveData cases[] = {
        {3, 2, false, std::nullopt},
        {17, 5, true, "token-\xC3\xA9"},
        {0, 0, false, ""},
        // Beyond the 29-bit integers: the counts travel as doubles.
        {1 << 30, -(1 << 30) - 1, true, std::nullopt},
    };
    for (const SaveData& data : cases) {
        EXPECT_EQ(SaveData::decode(data.encode()), data) << data.loadCount;
        EXPECT_EQ(data.encode(), data.encode()) << "the same values give the same bytes";
    }
}

// The double 2.0 is accepted as the count 2 because it is a whole number; 2.5 is not, as the test
// of unusable members shows.
TEST(SaveData, MatchesMembersByNameWhateverTheWriter) {
    // Reordered, an unknown member, a count sent as a double and one member sent as dynamic.
    const auto decoded = SaveData::decode(storedFile(
        "saveData", {{"reviewPrompt", Value(true)}, {"theme", Value("dark")}, {"saveCount", Value(2.0)}},
        {{"loadCount", Value(9)}}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (SaveData{9, 2, true, std::nullopt}));
}

// The padding is 524288 bytes of one letter, which deflates to very little, so the size on disk
// says nothing about the size to be inflated.
TEST(SaveData, ARecordPaddedByAnotherWriterIsReadUpToOneMebibyte) {
    // Past 64 KiB once inflated, yet a few kilobytes on disk.
    const auto padded =
        SaveData::decode(storedFile("saveData", {{"saveCount", Value(7)}, {"loadCount", Value(8)}},
                                    {{"notes", Value(std::string(512 * 1024, 'n'))}}));
    ASSERT_TRUE(padded);
    EXPECT_EQ(*padded, (SaveData{8, 7, false, std::nullopt}));
    EXPECT_FALSE(SaveData::decode(Zlib::compress(Bytes(1024 * 1024 + 1, 0x01)))) << "beyond the cap";
}

TEST(SaveData, MissingOrUnusableMembersKeepTheirDefaults) {
    const auto withoutToken = SaveData::decode(storedFile(
        "saveData", {{"saveCount", Value(2)}, {"loadCount", Value(4)}, {"reviewPrompt", Value(true)}}));
    ASSERT_TRUE(withoutToken);
    EXPECT_EQ(*withoutToken, (SaveData{4, 2, true, std::nullopt}));

    // No member here has a usable type: text for a count, a fraction for a count, a number for a
    // flag and a number for the token. The record still decodes, equal to a fresh one.
    const auto wrongTypes = SaveData::decode(storedFile("saveData", {{"saveCount", Value("2")},
                                                                     {"loadCount", Value(2.5)},
                                                                     {"reviewPrompt", Value(1)},
                                                                     {"initToken", Value(7)}}));
    ASSERT_TRUE(wrongTypes);
    EXPECT_EQ(*wrongTypes, SaveData());
}

TEST(SaveData, RefusesFilesThatAreNotASaveDataRecord) {
    lib::amf::Writer stringWriter;
    stringWriter.write(Value("saveData"));
    // Starts from a valid record, so that the one extra byte, a complete null value, is the sole
    // reason for the refusal.
    Bytes trailing = Zlib::decompress(SaveData().encode(), SaveData::MAXIMUM_CONTENT_SIZE).value();
    trailing.push_back(0x01);
    // The truncated case drops three bytes of this record. They belong to the four-byte checksum
    // that ends a zlib stream, so a file is refused even if its content could still be inflated in
    // full.
    const Bytes whole = SaveData{1, 2, true, "t"}.encode();
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"not a zlib stream", bytesOf("saveData")},
        {"an AMF string, not an object", Zlib::compress(stringWriter.bytes())},
        {"an object of another class", storedFile("settings", {{"saveCount", Value(2)}})},
        {"a second value after the object", Zlib::compress(trailing)},
        {"truncated", Bytes(whole.begin(), whole.end() - 3)},
        {"a content bigger than any record", Zlib::compress(Bytes(SaveData::MAXIMUM_CONTENT_SIZE + 1, 0x01))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(SaveData::decode(c.bytes)) << c.name;
}

} // namespace
