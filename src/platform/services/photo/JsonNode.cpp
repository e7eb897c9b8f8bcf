/*
 * Walks a JSON tree from node to node: field, optionalField and elements make children that carry
 * their own path, and the other readers hand out plain values. Type checks go through expect, and
 * every mismatch ends in fail, which throws, so the lines after a check can rely on what it
 * established.
 */
#include "platform/services/photo/JsonNode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace platform::services {

namespace {

QString kindOf(QJsonValue::Type type) {
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Twelve significant digits keep messages short; a value just past a limit can therefore print
// like the limit itself: 1.00000000000001 shows as 1.
QString number(double value) {
    return QString::number(value, 'g', 12);
}

} // namespace

JsonNode::JsonNode(QJsonValue value, QString path) : value_(std::move(value)), path_(std::move(path)) {}

JsonNode JsonNode::field(const char* key) const {
    std::optional<JsonNode> member = optionalField(key);
    // This temporary node exists for its path, so the message names the absent member and not its
    // parent.
    if (!member)
        JsonNode(QJsonValue::Undefined, childPath(key)).fail(QStringLiteral("missing"));
    return *member;
}

std::optional<JsonNode> JsonNode::optionalField(const char* key) const {
    expect(QJsonValue::Object);
    const QJsonObject object = value_.toObject();
    const auto member = object.constFind(QLatin1StringView(key));
    if (member == object.constEnd())
        return std::nullopt;
    return JsonNode(*member, childPath(key));
}

QString JsonNode::childPath(const char* key) const {
    const QLatin1StringView name(key);
    // Members of a root with an empty path get no leading dot: "width", then "width.min" below it.
    return path_.isEmpty() ? QString(name) : path_ + '.' + name;
}

std::vector<JsonNode> JsonNode::elements(qsizetype maxCount) const {
    expect(QJsonValue::Array);
    const QJsonArray array = value_.toArray();
    // Checked before reserve, so maxCount also bounds the memory taken here.
    if (array.size() > maxCount)
        fail(QStringLiteral("%1 entries are more than %2").arg(array.size()).arg(maxCount));
    std::vector<JsonNode> result;
    result.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i)
        result.emplace_back(array.at(i), QStringLiteral("%1[%2]").arg(path_).arg(i));
    return result;
}

double JsonNode::real(double min, double max) const {
    expect(QJsonValue::Double);
    const double value = value_.toDouble();
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(value >= min && value <= max))
        fail(QStringLiteral("%1 is out of range %2..%3").arg(number(value), number(min), number(max)));
    return value;
}

std::optional<double> JsonNode::realOrNull(double min, double max) const {
    // Must come before real, whose type check refuses null.
    if (isNull())
        return std::nullopt;
    return real(min, max);
}

std::int64_t JsonNode::integer(std::int64_t min, std::int64_t max) const {
    const double value = real(static_cast<double>(min), static_cast<double>(max));
    // 3.0 passes and 2.5 fails, as it truncates to 2. The range check in real has already run, so
    // the cast below cannot overflow.
    if (std::trunc(value) != value)
        fail(QStringLiteral("%1 is not a whole number").arg(number(value)));
    return static_cast<std::int64_t>(value);
}

bool JsonNode::boolean() const {
    expect(QJsonValue::Bool);
    return value_.toBool();
}

QString JsonNode::string() const {
    expect(QJsonValue::String);
    return value_.toString();
}

void JsonNode::fail(const QString& problem) const {
    throw JsonDamage{path_.isEmpty() ? problem : path_ + QStringLiteral(": ") + problem};
}

void JsonNode::expect(QJsonValue::Type type) const {
    if (value_.type() != type)
        fail(QStringLiteral("expected %1, found %2").arg(kindOf(type), kindOf(value_.type())));
}

} // namespace platform::services
