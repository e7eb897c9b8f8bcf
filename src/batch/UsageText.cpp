/*
 * Builds the help text top to bottom from two kinds of source. Operations, effect labels and
 * preset names come from the tables that define them, while the usage line, the options and the
 * exit statuses are written out here and must be changed by hand.
 */
#include "batch/UsageText.h"

#include "batch/OperationTable.h"
#include "picture/tools/Effects.h"

namespace batch {

namespace {

void addLine(std::string& text, std::string_view left, std::string_view help) {
    std::string line = "  " + std::string(left);
    // Help starts at column 44, or one space after a longer left part: "--help" with its indent
    // takes 8 characters and is padded to 44, while a line of 52 grows to 53, so the two parts
    // never touch.
    line.resize(std::max<std::size_t>(line.size() + 1, 44), ' ');
    text += line + std::string(help) + "\n";
}

} // namespace

std::string UsageText::text() {
    std::string text =
        "usage: lumeno-batch INPUT OUTPUT [OPERATION ...] [--png-level N] [--threads N] [--time]\n\n"
        "Reads INPUT (a regular file: JPEG, HEIC, HEIF, AVIF or any picture Qt reads, as stored;\n"
        "upright when a recipe is replayed; a HEIF as its own turns show it; colours in sRGB),\n"
        "runs the operations left to right and writes OUTPUT as an 8-bit PNG, RGB when every\n"
        "pixel is opaque and RGBA otherwise.\n\n"
        "Operations:\n";
    // An empty hint leaves only a trailing space, which disappears in the padding.
    for (const OptionDefinition& definition : OperationTable::all())
        addLine(text, std::string(definition.option) + " " + std::string(definition.argumentHint),
                definition.help);
    // Labels are quoted so that each one's start and end stay visible in a list separated by
    // spaces.
    text += "\nEffect labels:";
    for (std::string_view label : tools::Effects::LABELS)
        text += " \"" + std::string(label) + "\"";
    text += "\nPreset names:";
    for (std::string_view name : tools::Effects::presetNames()) {
        text += ' ';
        text += name;
    }
    text += "\n\nOptions:\n";
    addLine(text, "--png-level N", "zlib level of OUTPUT, 0..9 (default 2; 9 is smallest and slowest)");
    addLine(text, "--threads N", "split large pictures over N threads (the bytes out stay the same)");
    addLine(text, "--time", "print each operation's name and milliseconds to stderr");
    addLine(text, "--help", "show this text");
    text += "\nExit status: 0 done, 2 bad argument, 3 unreadable input or recipe file, or unwritable\n"
            "output, 4 not enough memory or other system resources. A damaged recipe is a bad\n"
            "argument: no picture is read or written.\n";
    return text;
}

} // namespace batch
