#pragma once

#include "batch/BatchOperation.h"
#include "batch/ValueParser.h"

#include <optional>
#include <span>
#include <string_view>

namespace batch {

// Whether an operation takes the next word of the command line as its argument. An optional
// argument is taken only when that word does not begin with "--".
enum class ArgumentKind { None, Required, Optional };

// One entry of the table: the option, its argument, a line of help, and the function that reads
// the argument (throwing ArgumentError on a bad one) and gives the operation to run.
struct OptionDefinition {
    std::string_view option;
    ArgumentKind argument;
    std::string_view argumentHint;
    std::string_view help;
    BatchOperation (*make)(const ValueParser& parser, std::optional<std::string_view> argument);
};

// Every operation the command line knows, in the order the help lists them.
class OperationTable {
public:
    static std::span<const OptionDefinition> all();
    // The entry for an option such as "--sepia"; none for an unknown option.
    static const OptionDefinition* find(std::string_view option);
};

} // namespace batch
