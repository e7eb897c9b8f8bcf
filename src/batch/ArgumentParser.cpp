/*
 * Builds the job in one pass over the words, from left to right. The program's own switches are
 * matched first, then the operation table is asked about other words that begin with two dashes,
 * and bare words fill INPUT and then OUTPUT. Operations are appended in the order given, which is
 * the order they run in.
 */
#include "batch/ArgumentParser.h"

#include "batch/ArgumentError.h"
#include "batch/OperationTable.h"

#include <optional>

namespace batch {

namespace {

// A single dash is not enough, so "-1" stays a value.
bool isOption(const std::string& word) {
    return word.rfind("--", 0) == 0;
}

class WordReader {
public:
    explicit WordReader(const std::vector<std::string>& words) : words_(words) {}

    bool atEnd() const { return next_ >= words_.size(); }
    // Does not check the end: callers test atEnd() first.
    const std::string& take() { return words_[next_++]; }
    bool nextIsValue() const { return !atEnd() && !isOption(words_[next_]); }

    // A Required argument is the next word whatever it looks like; an Optional one is left out if
    // that word is an option. In "--vignette --flip" the vignette gets none and the flip is read
    // next.
    std::optional<std::string_view> argumentOf(const OptionDefinition& definition) {
        if (definition.argument == ArgumentKind::None)
            return std::nullopt;
        if (definition.argument == ArgumentKind::Optional && !nextIsValue())
            return std::nullopt;
        if (atEnd())
            throw ArgumentError(std::string(definition.option) + ": missing argument " +
                                std::string(definition.argumentHint));
        return take();
    }

private:
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
};

int integerOption(WordReader& reader, const char* option, int lowest, int highest) {
    const ValueParser parser(option);
    if (reader.atEnd())
        parser.fail("missing argument N");
    return parser.integerIn(reader.take(), lowest, highest);
}

// The application records the import's sharpening as the first step of its recipe, so a recipe
// replayed right after the import starts from the unsharpened picture, or it would sharpen twice.
void leaveSharpeningToRecipe(std::vector<BatchOperation>& operations) {
    // A size of 2 means the recipe directly follows the import; with --invert between them it
    // arrives third and the import stays sharpened.
    if (operations.size() == 2 && operations[1].replaysRecipe && operations[0].readUnsharpened)
        operations[0].read = operations[0].readUnsharpened;
}

void addFile(BatchJob& job, const std::string& word) {
    if (job.input.empty())
        job.input = word;
    else if (job.output.empty())
        job.output = word;
    else
        throw ArgumentError("unexpected argument '" + word + "' (INPUT and OUTPUT are already given)");
}

} // namespace

BatchJob ArgumentParser::parse(const std::vector<std::string>& words) {
    BatchJob job;
    WordReader reader(words);
    while (!reader.atEnd()) {
        const std::string& word = reader.take();
        // Ends the pass at once, so help needs no INPUT or OUTPUT, though a bad word before it
        // still throws.
        if (word == "--help") {
            job.help = true;
            return job;
        }
        if (word == "--time") {
            job.time = true;
        } else if (word == "--threads") {
            job.threads = integerOption(reader, "--threads", 1, 256);
        } else if (word == "--png-level") {
            job.pngLevel = integerOption(reader, "--png-level", 0, 9);
        } else if (isOption(word)) {
            const OptionDefinition* definition = OperationTable::find(word);
            if (definition == nullptr)
                throw ArgumentError("unknown option '" + word + "' (see --help)");
            job.operations.push_back(definition->make(ValueParser(word), reader.argumentOf(*definition)));
            // Tested after the append, so a second --import fails here too.
            if (job.operations.back().read && job.operations.size() > 1)
                throw ArgumentError(word + " must come before every other operation");
            leaveSharpeningToRecipe(job.operations);
        } else {
            addFile(job, word);
        }
    }
    // INPUT is filled first, so an empty OUTPUT covers both cases.
    if (job.output.empty())
        throw ArgumentError(job.input.empty() ? "missing INPUT and OUTPUT (see --help)" : "missing OUTPUT");
    return job;
}

} // namespace batch
