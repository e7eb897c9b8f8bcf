#include "kit/lib/amf/Reader.h"
#include "kit/lib/amf/Writer.h"
#include "kit/lib/compression/Zlib.h"
#include "lumeno/data/SaveData.h"

#include <cstdlib>

using lumeno::data::SaveData;

namespace {

void expectStableRecord(const std::optional<SaveData>& decoded) {
    if (decoded && SaveData::decode(decoded->encode()) != decoded)
        std::abort();
}

// Whatever the reader accepts, the writer writes back, and that form reads and writes back
// unchanged: the reader and the writer agree on every reference table.
void expectStableAmf(std::span<const std::uint8_t> input) {
    lib::amf::Reader reader(input);
    const auto value = reader.read();
    if (!value)
        return;
    lib::amf::Writer writer;
    writer.write(*value);
    lib::amf::Reader again(writer.bytes());
    const auto reread = again.read();
    if (!reread || !again.atEnd())
        std::abort();
    lib::amf::Writer rewriter;
    rewriter.write(*reread);
    if (rewriter.bytes() != writer.bytes())
        std::abort();
}

} // namespace

// The input is tried as a whole settings file and as the content of one: hardly any mutation of a
// compressed file gets past the zlib checksum to the AMF reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    expectStableRecord(SaveData::decode(input));
    expectStableRecord(SaveData::decode(lib::compression::Zlib::compress(input)));
    expectStableAmf(input);
    return 0;
}
