/*
 * Feeds short texts to the parser's readers and compares the outcome as plain text. Each case
 * calls one reader through a lambda and turns the value into a string with a `printed` overload or
 * `hex`. If the reader throws an ArgumentError, its message takes the place of that string. Values
 * and failures are thus checked by one comparison, and a case that expects a value fails with the
 * parser's message in view.
 */
#include "batch/ValueParser.h"

#include "batch/ArgumentError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Each reader on good and bad text: what it reads, printed, or the message it stops with.
namespace {

using batch::ArgumentError;
using batch::ValueParser;

// `read` returns a string whatever type the reader gives, which lets numbers, sizes, colours and
// lists share one table. `result` is either the printed value or the whole error message.
struct ReadCase {
    const char* name;
    std::function<std::string(const ValueParser&)> read;
    const char* result;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the stream's default format, so the text may differ from the input: "1e3" is read as a
// double and prints as "1000".
template <class Value> std::string printed(const Value& value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A lone "-" reads as no value and prints as "unset", which no number can print as. "-1" is a
// number, and "--" is an error rather than unset.
std::string printed(const std::optional<double>& value) {
    return value ? printed(*value) : "unset";
}

// The number passed to size() limits the product of the sides, not each side: with 12, "3x4" is
// accepted and "3x5", which makes 15, is refused.
std::string printed(const std::pair<int, int>& size) {
    return printed(size.first) + " by " + printed(size.second);
}

// The brackets make empty pieces visible: ",b," prints as "[][b][]", and an empty text as "[]",
// one empty piece rather than none.
std::string printed(const std::vector<std::string_view>& pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text.append("[").append(piece).append("]");
    return text;
}

// Prints lower-case digits without a prefix or leading zeros, so 0x00FF00 would come out as
// "ff00". The colour case starts with a non-zero digit and shows all six.
std::string hex(std::uint32_t value) {
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

class Readers : public testing::TestWithParam<ReadCase> {};

TEST_P(Readers, ReadGoodTextAndNameTheOptionAndTheTextTheyCannotUse) {
    // The name given here must open each error message, which is how a user learns which option
    // was wrong.
    const ValueParser parser("--option");
    std::string result;
    // Only ArgumentError is turned into text; an exception of another type escapes and fails the
    // test.
    try {
        result = GetParam().read(parser);
    } catch (const ArgumentError& error) {
        result = error.what();
    }
    EXPECT_EQ(result, GetParam().result);
}

// The bad texts also fix which check speaks first. "3x" splits into two pieces, so the complaint
// is about the empty second number, not about the size; "3x4x5" already fails at the split,
// although 60 would fit the limit of 100. Ranges include their ends: 255 passes in 0..255 and 15
// in 0..15, while 16 is refused. "nan", "inf" and "1e999" count as not a number, so a reader never
// returns a value that is not finite for them. split() takes an exact count or a minimum and a
// maximum, and its message changes to suit.
INSTANTIATE_TEST_SUITE_P(
    Text, Readers,
    testing::Values(
        ReadCase{"Real", [](const ValueParser& p) { return printed(p.real("-2.25")); }, "-2.25"},
        ReadCase{"RealWithExponent", [](const ValueParser& p) { return printed(p.real("1e3")); }, "1000"},
        ReadCase{"RealEmpty", [](const ValueParser& p) { return printed(p.real("")); },
                 "--option: not a number: ''"},
        ReadCase{"RealWithTrailingText", [](const ValueParser& p) { return printed(p.real("1.5x")); },
                 "--option: not a number: '1.5x'"},
        ReadCase{"RealWithLeadingSpace", [](const ValueParser& p) { return printed(p.real(" 1")); },
                 "--option: not a number: ' 1'"},
        ReadCase{"RealNotANumber", [](const ValueParser& p) { return printed(p.real("nan")); },
                 "--option: not a number: 'nan'"},
        ReadCase{"RealInfinite", [](const ValueParser& p) { return printed(p.real("inf")); },
                 "--option: not a number: 'inf'"},
        ReadCase{"RealOverflowing", [](const ValueParser& p) { return printed(p.real("1e999")); },
                 "--option: not a number: '1e999'"},
        ReadCase{"RealAtTheEdgeOfItsRange",
                 [](const ValueParser& p) { return printed(p.realIn("255", 0, 255)); }, "255"},
        ReadCase{"RealOutsideItsRange", [](const ValueParser& p) { return printed(p.realIn("-0.5", 0, 1)); },
                 "--option: '-0.5' is outside 0..1"},
        ReadCase{"Integer", [](const ValueParser& p) { return printed(p.integer("-12")); }, "-12"},
        ReadCase{"IntegerWithAFraction", [](const ValueParser& p) { return printed(p.integer("1.5")); },
                 "--option: not a whole number: '1.5'"},
        ReadCase{"IntegerOverflowing", [](const ValueParser& p) { return printed(p.integer("99999999999")); },
                 "--option: not a whole number: '99999999999'"},
        ReadCase{"IntegerInItsRange", [](const ValueParser& p) { return printed(p.integerIn("15", 0, 15)); },
                 "15"},
        ReadCase{"IntegerOutsideItsRange",
                 [](const ValueParser& p) { return printed(p.integerIn("16", 0, 15)); },
                 "--option: '16' is outside 0..15"},
        ReadCase{"OptionalRealUnset", [](const ValueParser& p) { return printed(p.optionalReal("-")); },
                 "unset"},
        ReadCase{"OptionalRealSet", [](const ValueParser& p) { return printed(p.optionalReal("-1")); }, "-1"},
        ReadCase{"OptionalRealBad", [](const ValueParser& p) { return printed(p.optionalReal("--")); },
                 "--option: not a number: '--'"},
        ReadCase{"ColourInEitherCase", [](const ValueParser& p) { return hex(p.color("a0B1c2")); }, "a0b1c2"},
        ReadCase{"ColourTooShort", [](const ValueParser& p) { return printed(p.color("12345")); },
                 "--option: not a colour of six hexadecimal digits: '12345'"},
        ReadCase{"ColourTooLong", [](const ValueParser& p) { return printed(p.color("1234567")); },
                 "--option: not a colour of six hexadecimal digits: '1234567'"},
        ReadCase{"ColourWithAPrefix", [](const ValueParser& p) { return printed(p.color("0x1234")); },
                 "--option: not a colour of six hexadecimal digits: '0x1234'"},
        ReadCase{"ColourNotHex", [](const ValueParser& p) { return printed(p.color("00000g")); },
                 "--option: not a colour of six hexadecimal digits: '00000g'"},
        ReadCase{"Size", [](const ValueParser& p) { return printed(p.size("3x4", 12)); }, "3 by 4"},
        ReadCase{"SizeTooLarge", [](const ValueParser& p) { return printed(p.size("3x5", 12)); },
                 "--option: size '3x5' must have sides of at least 1 and at most 12 pixels"},
        ReadCase{"SizeWithAnEmptySide", [](const ValueParser& p) { return printed(p.size("0x4", 12)); },
                 "--option: size '0x4' must have sides of at least 1 and at most 12 pixels"},
        ReadCase{"SizeMissingASide", [](const ValueParser& p) { return printed(p.size("3x", 12)); },
                 "--option: not a whole number: ''"},
        ReadCase{"SizeWithThreeSides", [](const ValueParser& p) { return printed(p.size("3x4x5", 100)); },
                 "--option: expected 2 values separated by 'x' in '3x4x5'"},
        ReadCase{"SplitKeepsEmptyPieces",
                 [](const ValueParser& p) { return printed(p.split(",b,", ',', 3)); }, "[][b][]"},
        ReadCase{"SplitOfNothingIsOneEmptyPiece",
                 [](const ValueParser& p) { return printed(p.split("", ';', 1, 3)); }, "[]"},
        ReadCase{"SplitIntoTooMany",
                 [](const ValueParser& p) { return printed(p.split("a;b;c;d", ';', 1, 3)); },
                 "--option: expected 1 to 3 values separated by ';' in 'a;b;c;d'"},
        ReadCase{"SplitIntoTooFew", [](const ValueParser& p) { return printed(p.split("a,b", ',', 3)); },
                 "--option: expected 3 values separated by ',' in 'a,b'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
