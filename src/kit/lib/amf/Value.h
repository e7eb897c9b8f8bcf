#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace lib::amf {

struct Array;
struct ByteArray;
struct Composite;
struct Dictionary;
struct Object;
template <typename T> struct Vector;

// One AMF 3 value. Scalars are held by value. Composites are shared and immutable, because an
// AMF graph may show one composite in several places through references. A reference to a
// composite that encloses it (a cycle) is held weakly, so a decoded graph never keeps itself alive.
class Value {
public:
    enum class Type : std::uint8_t {
        Undefined,
        Null,
        Boolean,
        Integer,
        Double,
        String,
        XmlDocument,
        Date,
        Array,
        Object,
        Xml,
        ByteArray,
        VectorInt,
        VectorUInt,
        VectorDouble,
        VectorObject,
        Dictionary,
    };

    Value() = default;
    Value(std::nullptr_t) : type_(Type::Null) {}
    Value(bool boolean) : type_(Type::Boolean), data_(boolean) {}
    Value(std::int32_t integer) : type_(Type::Integer), data_(integer) {}
    Value(double number) : type_(Type::Double), data_(number) {}
    Value(std::string string) : type_(Type::String), data_(std::move(string)) {}
    Value(const char* string) : Value(std::string(string)) {}
    Value(std::shared_ptr<const Array> array);
    Value(std::shared_ptr<const Object> object);
    Value(std::shared_ptr<const ByteArray> bytes);
    Value(std::shared_ptr<const Vector<std::int32_t>> vector);
    Value(std::shared_ptr<const Vector<std::uint32_t>> vector);
    Value(std::shared_ptr<const Vector<double>> vector);
    Value(std::shared_ptr<const Vector<Value>> vector);
    Value(std::shared_ptr<const Dictionary> dictionary);

    // Milliseconds since the Unix epoch, in UTC.
    static Value date(double milliseconds);
    static Value xmlDocument(std::string text);
    static Value xml(std::string text);
    // The same composite as target, held weakly; for a reference back to an enclosing composite.
    static Value backReference(const Value& target);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isComposite() const { return type_ >= Type::Array && type_ != Type::Xml; }
    bool isBackReference() const { return std::holds_alternative<std::weak_ptr<const Composite>>(data_); }

    // Each accessor answers the neutral value (false, 0, "", null) for a value of another type.
    bool boolean() const;
    std::int32_t integer() const;
    // Integer, Double or Date.
    double number() const;
    // String, XmlDocument or Xml.
    const std::string& string() const;
    std::shared_ptr<const Array> array() const;
    std::shared_ptr<const Object> object() const;
    std::shared_ptr<const ByteArray> byteArray() const;
    std::shared_ptr<const Vector<std::int32_t>> vectorInt() const;
    std::shared_ptr<const Vector<std::uint32_t>> vectorUInt() const;
    std::shared_ptr<const Vector<double>> vectorDouble() const;
    std::shared_ptr<const Vector<Value>> vectorObject() const;
    std::shared_ptr<const Dictionary> dictionary() const;
    // Any composite kind; null when the value is none, or is a back reference whose target is gone.
    std::shared_ptr<const Composite> composite() const;

    // Deep comparison. Two back references compare equal when their types match, which keeps the
    // comparison of cyclic graphs finite.
    bool operator==(const Value& other) const;

private:
    using Data = std::variant<std::monostate, bool, std::int32_t, double, std::string,
                              std::shared_ptr<const Composite>, std::weak_ptr<const Composite>>;

    Value(Type type, Data data) : type_(type), data_(std::move(data)) {}
    template <typename T> std::shared_ptr<const T> compositeOf(Type type) const;
    bool sameScalar(const Value& other) const;

    Type type_ = Type::Undefined;
    Data data_;
};

} // namespace lib::amf
