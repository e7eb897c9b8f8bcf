#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batch {

// Reads the words of operation arguments. Every reader throws ArgumentError naming the option
// and the text it could not use, so a typo never turns silently into a zero.
class ValueParser {
public:
    explicit ValueParser(std::string option) : option_(std::move(option)) {}

    double real(std::string_view text) const;
    double realIn(std::string_view text, double lowest, double highest) const;
    int integer(std::string_view text) const;
    int integerIn(std::string_view text, int lowest, int highest) const;
    // "-" stands for a value left unset.
    std::optional<double> optionalReal(std::string_view text) const;
    // Six hexadecimal digits, 0xRRGGBB.
    std::uint32_t color(std::string_view text) const;
    // W x H with each side at least 1 and at most `maxPixels` in all.
    std::pair<int, int> size(std::string_view text, long long maxPixels) const;

    // The pieces of text between separators; there must be lowest..highest of them.
    std::vector<std::string_view> split(std::string_view text, char separator, std::size_t lowest,
                                        std::size_t highest) const;
    std::vector<std::string_view> split(std::string_view text, char separator, std::size_t count) const {
        return split(text, separator, count, count);
    }

    [[noreturn]] void fail(std::string_view problem) const;

private:
    std::string option_;
};

} // namespace batch
