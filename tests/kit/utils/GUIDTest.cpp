/*
 * Checks the shape of generated ids, that they differ in quick succession, and how a text is
 * hashed into one.
 */
#include "kit/utils/GUID.h"

#include <QSet>

#include <gtest/gtest.h>

using utils::GUID;

namespace {

const QString CAPABILITIES = "os=Linux&screenResolutionX=1920&screenResolutionY=1080&screenDPI=96";

TEST(GUID, HasFiveGroupsOfUpperCaseHexDigits) {
    for (int i = 0; i < 50; ++i) {
        const QString id = GUID::create(CAPABILITIES);
        ASSERT_EQ(id.size(), 36);
        for (int position = 0; position < id.size(); ++position) {
            const QChar c = id[position];
            if (position == 8 || position == 13 || position == 18 || position == 23)
                EXPECT_EQ(c, '-') << id.toStdString();
            else
                EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << id.toStdString();
        }
        // remove() changes the string in place, so it works on a copy. 36 characters less 4
        // hyphens leave 32 digits.
        EXPECT_EQ(QString(id).remove('-').size(), 32);
    }
}

// Many of these calls fall within the same millisecond with the same empty text, so the time alone
// could not keep the ids apart.
TEST(GUID, CallsWithinOneMillisecondDiffer) {
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(GUID::create(""));
    EXPECT_EQ(seen.size(), 1000);
}

// The digest has 20 bytes and an id holds 16, so the final 9CD0D89D is dropped.
TEST(GUID, IsTheFirst128BitsOfTheSha1Digest) {
    // FIPS 180 test vector: SHA-1("abc") = A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D.
    EXPECT_EQ(GUID::fromText("abc"), "A9993E36-4706-816A-BA3E-25717850C26C");
    // Each code unit counts as its low byte: U+0161 hashes like "a".
    EXPECT_EQ(GUID::fromText(QString(QChar(0x0161))), GUID::fromText("a"));
}

} // namespace
