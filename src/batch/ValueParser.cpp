/*
 * Converts words strictly: a reader accepts a word only when the whole of it converts, and
 * otherwise ends in fail, which throws with the option's name in front. The range, optional and
 * size readers build on real, integer and split, so they inherit the same strictness.
 */
#include "batch/ValueParser.h"

#include "batch/ArgumentError.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace batch {

namespace {

std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result.append(text).push_back('\'');
    return result;
}

// Writes a bound in its short form, 0.5 rather than the 0.500000 of std::to_string.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

void ValueParser::fail(std::string_view problem) const {
    throw ArgumentError(option_ + ": " + std::string(problem));
}

double ValueParser::real(std::string_view text) const {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" is caught by comparing end
    // with the end of the text. It also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        fail("not a number: " + quoted(text));
    return value;
}

double ValueParser::realIn(std::string_view text, double lowest, double highest) const {
    const double value = real(text);
    // Both bounds are allowed values. NaN, which would pass these comparisons, has already been
    // refused by real.
    if (value < lowest || value > highest)
        fail(quoted(text) + " is outside " + number(lowest) + ".." + number(highest));
    return value;
}

int ValueParser::integer(std::string_view text) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2.5" fails because reading stops at the point, and 3000000000 because it does not fit an
    // int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        fail("not a whole number: " + quoted(text));
    return value;
}

int ValueParser::integerIn(std::string_view text, int lowest, int highest) const {
    const int value = integer(text);
    if (value < lowest || value > highest)
        fail(quoted(text) + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
    return value;
}

std::optional<double> ValueParser::optionalReal(std::string_view text) const {
    // Only a lone dash means unset; "-5" is read as a number.
    if (text == "-")
        return std::nullopt;
    return real(text);
}

std::uint32_t ValueParser::color(std::string_view text) const {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length is checked too, since "fff" would otherwise be read as 0x000FFF. A "0x" prefix is
    // refused.
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
        fail("not a colour of six hexadecimal digits: " + quoted(text));
    return value;
}

std::pair<int, int> ValueParser::size(std::string_view text, long long maxPixels) const {
    const auto sides = split(text, 'x', 2);
    const int width = integer(sides[0]);
    const int height = integer(sides[1]);
    // Multiplied as long long: 100000 x 100000 is 10000000000, which would overflow an int before
    // the comparison.
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > maxPixels)
        fail("size " + quoted(text) + " must have sides of at least 1 and at most " +
             std::to_string(maxPixels) + " pixels");
    return {width, height};
}

std::vector<std::string_view> ValueParser::split(std::string_view text, char separator, std::size_t lowest,
                                                 std::size_t highest) const {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // Empty pieces are kept, so "1,,2" split at commas gives three and an empty text gives
        // one. The pieces are views into the text and must not outlive it.
        pieces.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (pieces.size() < lowest || pieces.size() > highest) {
        const std::string expected = lowest == highest
                                         ? std::to_string(lowest)
                                         : std::to_string(lowest) + " to " + std::to_string(highest);
        fail("expected " + expected + " values separated by '" + std::string(1, separator) + "' in " +
             quoted(text));
    }
    return pieces;
}

} // namespace batch
