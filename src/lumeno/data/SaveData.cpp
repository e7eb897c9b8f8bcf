/*
 * Turns the settings record into the bytes of the settings file and back. Encoding puts the fields
 * into one AMF object, writes it and compresses the result; decoding runs the same steps backwards
 * and gives up at the first that fails. Past the class name check nothing fails any more: the
 * small read helpers each overwrite a default only when the member has a usable type.
 */
#include "lumeno/data/SaveData.h"

#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Reader.h"
#include "kit/lib/amf/Writer.h"
#include "kit/lib/compression/Zlib.h"

#include <cmath>
#include <limits>

namespace lumeno::data {

namespace {

using lib::amf::Value;

// Another writer may have sent a count as a double; only a whole number in range is a count.
void readCount(const Value* value, std::int32_t& count) {
    if (!value)
        return;
    if (value->type() == Value::Type::Integer) {
        count = value->integer();
        return;
    }
    // A double of 3.0 is taken as 3, while 2.5, 3e9 and NaN leave the count as it was; the range
    // test has to come before the cast, which is undefined for values that do not fit.
    const double number = value->number();
    if (value->type() == Value::Type::Double && std::trunc(number) == number &&
        number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())
        count = static_cast<std::int32_t>(number);
}

void readFlag(const Value* value, bool& flag) {
    if (value && value->type() == Value::Type::Boolean)
        flag = value->boolean();
}

void readToken(const Value* value, std::optional<std::string>& token) {
    if (value && value->type() == Value::Type::String)
        token = value->string();
}

} // namespace

std::vector<std::uint8_t> SaveData::encode() const {
    auto object = std::make_shared<lib::amf::Object>();
    object->className = CLASS_NAME;
    object->dynamic = true;
    // A missing token is written as null, which readToken passes over because it is not a string,
    // so none comes back as none.
    object->sealedMembers = {
        {"saveCount", Value(saveCount)},
        {"loadCount", Value(loadCount)},
        {"reviewPrompt", Value(reviewPrompt)},
        {"initToken", initToken ? Value(*initToken) : Value(nullptr)},
    };
    lib::amf::Writer writer;
    writer.write(Value(std::shared_ptr<const lib::amf::Object>(object)));
    return lib::compression::Zlib::compress(writer.bytes());
}

std::optional<SaveData> SaveData::decode(std::span<const std::uint8_t> bytes) {
    const auto content = lib::compression::Zlib::decompress(bytes, MAXIMUM_CONTENT_SIZE);
    if (!content)
        return std::nullopt;
    lib::amf::Reader reader(*content);
    const auto value = reader.read();
    // Bytes left over after the first value mean this is not our record, even if that value reads
    // well.
    if (!value || !reader.atEnd())
        return std::nullopt;
    const auto object = value->object();
    if (!object || object->className != CLASS_NAME)
        return std::nullopt;
    SaveData data;
    readToken(object->member("initToken"), data.initToken);
    readCount(object->member("saveCount"), data.saveCount);
    readCount(object->member("loadCount"), data.loadCount);
    readFlag(object->member("reviewPrompt"), data.reviewPrompt);
    return data;
}

} // namespace lumeno::data
