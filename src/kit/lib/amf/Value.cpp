/*
 * Builds, reads and compares tagged values whose payload sits in one variant. Constructors and
 * factories pair a type tag with the alternative that fits it, and accessors test the tag or the
 * alternative before touching the payload, so a mismatch gives a neutral result instead of an
 * exception. Composites are stored under their common base and cast back to the kind the tag
 * names. Equality checks tags first, then compares scalars directly and composites by identity
 * before content.
 */
#include "kit/lib/amf/Value.h"

#include "kit/lib/amf/Array.h"
#include "kit/lib/amf/ByteArray.h"
#include "kit/lib/amf/Dictionary.h"
#include "kit/lib/amf/Object.h"
#include "kit/lib/amf/Vector.h"

#include <utility>

namespace lib::amf {

namespace {

// string() returns a reference, so its fallback has to be an object that outlives the call.
const std::string EMPTY_STRING;

// The cast is unchecked, so both arguments must really be T; operator== calls this only after the
// type tags matched.
template <typename T> bool sameContent(const Composite& a, const Composite& b) {
    return static_cast<const T&>(a) == static_cast<const T&>(b);
}

} // namespace

// The upcast to Composite needs the full definition of Array, which the header only forward
// declares; the same holds for the constructors below. A null pointer is accepted and leaves a
// value of composite type whose composite() is null.
Value::Value(std::shared_ptr<const Array> array)
    : type_(Type::Array), data_(std::shared_ptr<const Composite>(std::move(array))) {}
Value::Value(std::shared_ptr<const Object> object)
    : type_(Type::Object), data_(std::shared_ptr<const Composite>(std::move(object))) {}
Value::Value(std::shared_ptr<const ByteArray> bytes)
    : type_(Type::ByteArray), data_(std::shared_ptr<const Composite>(std::move(bytes))) {}
Value::Value(std::shared_ptr<const Vector<std::int32_t>> vector)
    : type_(Type::VectorInt), data_(std::shared_ptr<const Composite>(std::move(vector))) {}
Value::Value(std::shared_ptr<const Vector<std::uint32_t>> vector)
    : type_(Type::VectorUInt), data_(std::shared_ptr<const Composite>(std::move(vector))) {}
Value::Value(std::shared_ptr<const Vector<double>> vector)
    : type_(Type::VectorDouble), data_(std::shared_ptr<const Composite>(std::move(vector))) {}
Value::Value(std::shared_ptr<const Vector<Value>> vector)
    : type_(Type::VectorObject), data_(std::shared_ptr<const Composite>(std::move(vector))) {}
Value::Value(std::shared_ptr<const Dictionary> dictionary)
    : type_(Type::Dictionary), data_(std::shared_ptr<const Composite>(std::move(dictionary))) {}

// Goes through the private constructor because Value(double) would tag the number as Double.
Value Value::date(double milliseconds) {
    return Value(Type::Date, milliseconds);
}
Value Value::xmlDocument(std::string text) {
    return Value(Type::XmlDocument, std::move(text));
}
Value Value::xml(std::string text) {
    return Value(Type::Xml, std::move(text));
}

// A target that is itself a back reference works too, because composite() locks it first; if its
// composite is gone, the result is an expired reference of the same type.
Value Value::backReference(const Value& target) {
    if (!target.isComposite())
        return target;
    return Value(target.type_, std::weak_ptr<const Composite>(target.composite()));
}

bool Value::boolean() const {
    // The tag test comes first because std::get throws when the variant holds another alternative.
    return type_ == Type::Boolean && std::get<bool>(data_);
}

std::int32_t Value::integer() const {
    return type_ == Type::Integer ? std::get<std::int32_t>(data_) : 0;
}

double Value::number() const {
    if (type_ == Type::Integer)
        return std::get<std::int32_t>(data_);
    if (type_ == Type::Double || type_ == Type::Date)
        return std::get<double>(data_);
    return 0;
}

const std::string& Value::string() const {
    if (const auto* text = std::get_if<std::string>(&data_))
        return *text;
    return EMPTY_STRING;
}

std::shared_ptr<const Composite> Value::composite() const {
    if (const auto* strong = std::get_if<std::shared_ptr<const Composite>>(&data_))
        return *strong;
    // The lock yields a shared pointer, which keeps the target alive for as long as the caller
    // holds it.
    if (const auto* weak = std::get_if<std::weak_ptr<const Composite>>(&data_))
        return weak->lock();
    return nullptr;
}

template <typename T> std::shared_ptr<const T> Value::compositeOf(Type type) const {
    if (type_ != type)
        return nullptr;
    // The type tag was set from the composite's own class when the value was made.
    return std::static_pointer_cast<const T>(composite());
}

std::shared_ptr<const Array> Value::array() const {
    return compositeOf<Array>(Type::Array);
}
std::shared_ptr<const Object> Value::object() const {
    return compositeOf<Object>(Type::Object);
}
std::shared_ptr<const ByteArray> Value::byteArray() const {
    return compositeOf<ByteArray>(Type::ByteArray);
}
std::shared_ptr<const Vector<std::int32_t>> Value::vectorInt() const {
    return compositeOf<Vector<std::int32_t>>(Type::VectorInt);
}
std::shared_ptr<const Vector<std::uint32_t>> Value::vectorUInt() const {
    return compositeOf<Vector<std::uint32_t>>(Type::VectorUInt);
}
std::shared_ptr<const Vector<double>> Value::vectorDouble() const {
    return compositeOf<Vector<double>>(Type::VectorDouble);
}
std::shared_ptr<const Vector<Value>> Value::vectorObject() const {
    return compositeOf<Vector<Value>>(Type::VectorObject);
}
std::shared_ptr<const Dictionary> Value::dictionary() const {
    return compositeOf<Dictionary>(Type::Dictionary);
}

// Expects equal types on both sides. Numbers follow floating-point equality, so NaN differs from
// itself and 0.0 equals -0.0.
bool Value::sameScalar(const Value& other) const {
    switch (type_) {
    case Type::Boolean:
        return boolean() == other.boolean();
    case Type::Integer:
        return integer() == other.integer();
    case Type::Double:
    case Type::Date:
        return number() == other.number();
    case Type::String:
    case Type::XmlDocument:
    case Type::Xml:
        return string() == other.string();
    // Undefined and Null carry no payload, so equal tags are enough.
    default:
        return true;
    }
}

bool Value::operator==(const Value& other) const {
    if (type_ != other.type_)
        return false;
    if (!isComposite())
        return sameScalar(other);
    // Weak pointers are not followed, which is what ends the recursion on a cycle. A weak and a
    // strong hold on the same composite compare unequal.
    if (isBackReference() || other.isBackReference())
        return isBackReference() == other.isBackReference();
    const auto mine = composite();
    const auto theirs = other.composite();
    // Identity spares the deep walk and makes two null composites equal. It also means that a
    // double vector holding NaN equals itself, while a separately built one with the same items
    // does not.
    if (mine == theirs)
        return true;
    if (!mine || !theirs)
        return false;
    switch (type_) {
    case Type::Array:
        return sameContent<Array>(*mine, *theirs);
    case Type::Object:
        return sameContent<Object>(*mine, *theirs);
    case Type::ByteArray:
        return sameContent<ByteArray>(*mine, *theirs);
    case Type::VectorInt:
        return sameContent<Vector<std::int32_t>>(*mine, *theirs);
    case Type::VectorUInt:
        return sameContent<Vector<std::uint32_t>>(*mine, *theirs);
    case Type::VectorDouble:
        return sameContent<Vector<double>>(*mine, *theirs);
    case Type::VectorObject:
        return sameContent<Vector<Value>>(*mine, *theirs);
    case Type::Dictionary:
        return sameContent<Dictionary>(*mine, *theirs);
    default:
        return false;
    }
}

} // namespace lib::amf
