#pragma once

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::services {

// What is wrong with a JSON document, as one message that starts with the place:
// "steps[2].width: missing".
struct JsonDamage {
    QString message;
};

// One value of a JSON document read strictly, with its path from the document's root. Every read
// checks the type and the range it asks for and throws JsonDamage naming the path when the value
// falls short, so a reader is written as the plain list of what it needs.
class JsonNode {
public:
    JsonNode(QJsonValue value, QString path);

    const QString& path() const { return path_; }
    bool isNull() const { return value_.isNull(); }

    // The object's member; missing ones are damage.
    JsonNode field(const char* key) const;
    // The object's member, or none when the object has no such key.
    std::optional<JsonNode> optionalField(const char* key) const;
    // The array's elements; more than maxCount is damage.
    std::vector<JsonNode> elements(qsizetype maxCount) const;

    double real(double min, double max) const;
    // None for null.
    std::optional<double> realOrNull(double min, double max) const;
    // A number with no fractional part; min and max lie within ±2^53, where doubles are exact.
    std::int64_t integer(std::int64_t min, std::int64_t max) const;
    bool boolean() const;
    QString string() const;

    [[noreturn]] void fail(const QString& problem) const;

private:
    void expect(QJsonValue::Type type) const;
    QString childPath(const char* key) const;

    QJsonValue value_;
    QString path_;
};

} // namespace platform::services
