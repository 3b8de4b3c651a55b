#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object_ref.hpp"
#include "platform/core/value.hpp"

namespace tolvaro {

class Log;
class ResourceStore;

/// A field whose scene data does not fit; `path` leads from the component to the field.
class FieldError : public std::runtime_error {
  public:
    FieldError(std::string path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    /// The same error one level further out ("Rules[0]" + ".MeshLength").
    FieldError within(const std::string& outer) const {
        std::string p =
            path_.empty() ? outer : (path_.front() == '[' ? outer + path_ : outer + "." + path_);
        return FieldError(p, what());
    }

  private:
    std::string path_;
};

/// What binding needs besides the data: resources, and a list of object references to
/// resolve once all objects of the scene exist.
struct BindContext {
    ResourceStore* resources = nullptr;
    Log* log = nullptr;
    std::vector<ObjectRef*>* pendingRefs = nullptr;
};

template <class T, class Enable = void>
struct FieldCodec;

/// How a copy takes a field over: by value, except records kept by shared pointer, which a
/// copy gets of its own (specialised below).
template <class T, class Enable = void>
struct FieldCopy {
    static void copy(const T& from, T& to) { to = from; }
};

template <class T, class = void>
struct HasDescribe : std::false_type {};

template <class C>
class FieldSet;

template <class T>
struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<FieldSet<T>&>()))>>
    : std::true_type {};

/// The named fields of a record or component type, read from and written to Values.
template <class C>
class FieldSet {
  public:
    template <class M>
    FieldSet& field(const char* name, M C::*member) {
        fields_.push_back(
            {name,
             [member](C& obj, const Value& v, BindContext& ctx) {
                 FieldCodec<M>::read(v, obj.*member, ctx);
             },
             [member](const C& obj) { return FieldCodec<M>::write(obj.*member); },
             [member](const C& from, C& to) { FieldCopy<M>::copy(from.*member, to.*member); }});
        return *this;
    }
    /// A check over the whole record after its fields are set; returns an error text or "".
    FieldSet& check(std::function<std::string(const C&)> validator) {
        checks_.push_back(std::move(validator));
        return *this;
    }

    /// Sets the fields named in `data` (an object); unknown names and bad values throw.
    void apply(C& obj, const Value& data, BindContext& ctx) const {
        if (!data.isObject())
            throw FieldError(
                "", std::string("expected an object, found ") + Value::typeName(data.type()));
        for (const auto& [key, value] : data.asObject()) {
            const Field* f = find(key);
            if (!f) throw FieldError(key, "unknown field '" + key + "'");
            try {
                f->read(obj, value, ctx);
            } catch (const FieldError& e) {
                throw e.within(key);
            }
        }
        for (const auto& c : checks_) {
            const std::string problem = c(obj);
            if (!problem.empty()) throw FieldError("", problem);
        }
    }
    Value write(const C& obj) const {
        Value out = Value::Object{};
        for (const auto& f : fields_) out.set(f.name, f.write(obj));
        return out;
    }
    bool has(const std::string& name) const { return find(name) != nullptr; }
    /// Gives `to` every described field of `from`: what a copy of the record carries.
    void copy(const C& from, C& to) const {
        for (const auto& f : fields_) f.copy(from, to);
    }

  private:
    struct Field {
        std::string name;
        std::function<void(C&, const Value&, BindContext&)> read;
        std::function<Value(const C&)> write;
        std::function<void(const C&, C&)> copy;
    };
    const Field* find(const std::string& name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    std::vector<Field> fields_;
    std::vector<std::function<std::string(const C&)>> checks_;
};

/// The field set of a type with a static describe(FieldSet<T>&), built once.
template <class T>
const FieldSet<T>& fieldsOf() {
    static const FieldSet<T> set = [] {
        FieldSet<T> s;
        T::describe(s);
        return s;
    }();
    return set;
}

namespace field_detail {
[[noreturn]] inline void mismatch(const char* expected, const Value& v) {
    throw FieldError("",
                     std::string("expected ") + expected + ", found " + Value::typeName(v.type()));
}
/// Scene numbers are metres, degrees, seconds and colours: beyond this they only overflow
/// the physics and the terrain (and a double outside float's range has no float at all).
inline constexpr double kMaxMagnitude = 1.0e6;
inline float number(const Value& v) {
    if (!v.isNumber()) mismatch("a number", v);
    const double d = v.asNumber();
    if (!std::isfinite(d)) throw FieldError("", "number is not finite");
    if (std::fabs(d) > kMaxMagnitude)
        throw FieldError("", "number " + std::to_string(d) + " is outside -1000000 to 1000000");
    return static_cast<float>(d);
}
template <std::size_t N>
void numbers(const Value& v, float (&out)[N], std::size_t minCount, const char* expected) {
    if (!v.isArray() || v.asArray().size() < minCount || v.asArray().size() > N)
        mismatch(expected, v);
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        try {
            out[i] = number(v.asArray()[i]);
        } catch (const FieldError& e) {
            throw e.within("[" + std::to_string(i) + "]");
        }
    }
}
}  // namespace field_detail

template <>
struct FieldCodec<bool> {
    static void read(const Value& v, bool& out, BindContext&) {
        if (!v.isBool()) field_detail::mismatch("true or false", v);
        out = v.asBool();
    }
    static Value write(bool b) { return b; }
};

template <>
struct FieldCodec<int> {
    static void read(const Value& v, int& out, BindContext&) {
        if (!v.isNumber()) field_detail::mismatch("a whole number", v);
        const double d = v.asNumber();
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            throw FieldError("", "expected a whole number, found " + std::to_string(d));
        out = static_cast<int>(d);
    }
    static Value write(int n) { return n; }
};

template <>
struct FieldCodec<float> {
    static void read(const Value& v, float& out, BindContext&) { out = field_detail::number(v); }
    static Value write(float f) { return f; }
};

template <>
struct FieldCodec<std::string> {
    static void read(const Value& v, std::string& out, BindContext&) {
        if (!v.isString()) field_detail::mismatch("a string", v);
        out = v.asString();
    }
    static Value write(const std::string& s) { return s; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(const Value& v, Vec2& out, BindContext&) {
        float n[2] = {0, 0};
        field_detail::numbers(v, n, 2, "a list of 2 numbers");
        out = {n[0], n[1]};
    }
    static Value write(Vec2 p) { return Value::Array{p.x, p.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static void read(const Value& v, Vec3& out, BindContext&) {
        float n[3] = {0, 0, 0};
        field_detail::numbers(v, n, 2, "a list of 2 or 3 numbers");
        out = {n[0], n[1], n[2]};
    }
    static Value write(Vec3 p) { return Value::Array{p.x, p.y, p.z}; }
};

template <>
struct FieldCodec<Color> {
    static void read(const Value& v, Color& out, BindContext&) {
        if (v.isString()) {
            auto c = Color::parseHtml(v.asString());
            if (!c) throw FieldError("", "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            out = *c;
            return;
        }
        float n[4] = {1, 1, 1, 1};
        field_detail::numbers(v, n, 3, "a colour (\"#RRGGBBAA\" or 3 to 4 numbers)");
        out = {n[0], n[1], n[2], n[3]};
    }
    static Value write(Color c) { return Value::Array{c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<ObjectRef> {
    static void read(const Value& v, ObjectRef& out, BindContext& ctx) {
        if (v.isNull()) {
            out = ObjectRef();
            return;
        }
        if (!v.isString()) field_detail::mismatch("an object name or path", v);
        out.setPath(v.asString());
        if (ctx.pendingRefs) ctx.pendingRefs->push_back(&out);
    }
    static Value write(const ObjectRef& r) { return r.path().empty() ? Value() : Value(r.path()); }
};

/// Enumerations: give the enum an `enumNames(E)` function (found by argument lookup) returning
/// a list of {name, value}; scene data may use the name or the number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Value& v, E& out, BindContext&) {
        const auto names = enumNames(E{});
        if (v.isString()) {
            for (const auto& [name, value] : names) {
                if (v.asString() == name) {
                    out = value;
                    return;
                }
            }
            std::string known;
            for (const auto& [name, value] : names)
                known += (known.empty() ? "" : ", ") + std::string(name);
            throw FieldError(
                "", "unknown value '" + v.asString() + "' (expected one of " + known + ")");
        }
        if (v.isNumber()) {
            for (const auto& [name, value] : names) {
                if (static_cast<double>(static_cast<int>(value)) == v.asNumber()) {
                    out = value;
                    return;
                }
            }
        }
        field_detail::mismatch("an enumeration name", v);
    }
    static Value write(E e) {
        for (const auto& [name, value] : enumNames(E{}))
            if (value == e) return Value(name);
        return Value(static_cast<int>(e));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Value& v, std::vector<T>& out, BindContext& ctx) {
        if (!v.isArray()) field_detail::mismatch("a list", v);
        out.clear();
        out.resize(v.asArray().size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            try {
                FieldCodec<T>::read(v.asArray()[i], out[i], ctx);
            } catch (const FieldError& e) {
                throw e.within("[" + std::to_string(i) + "]");
            }
        }
    }
    static Value write(const std::vector<T>& list) {
        Value::Array a;
        a.reserve(list.size());
        for (const auto& item : list) a.push_back(FieldCodec<T>::write(item));
        return a;
    }
};

/// Plain records with a static describe(FieldSet<T>&).
template <class T>
struct FieldCodec<T, std::enable_if_t<HasDescribe<T>::value>> {
    static void read(const Value& v, T& out, BindContext& ctx) { fieldsOf<T>().apply(out, v, ctx); }
    static Value write(const T& r) { return fieldsOf<T>().write(r); }
};

/// Shared records (lists whose entries other code keeps references to).
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<HasDescribe<T>::value>> {
    static void read(const Value& v, std::shared_ptr<T>& out, BindContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        auto made = std::make_shared<T>();
        fieldsOf<T>().apply(*made, v, ctx);
        out = std::move(made);
    }
    static Value write(const std::shared_ptr<T>& r) {
        return r ? fieldsOf<T>().write(*r) : Value();
    }
};

/// A list that several owners share by reference (null in the data means no list at all).
template <class T>
struct FieldCodec<std::shared_ptr<std::vector<T>>> {
    static void read(const Value& v, std::shared_ptr<std::vector<T>>& out, BindContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        auto made = std::make_shared<std::vector<T>>();
        FieldCodec<std::vector<T>>::read(v, *made, ctx);
        out = std::move(made);
    }
    static Value write(const std::shared_ptr<std::vector<T>>& list) {
        return list ? FieldCodec<std::vector<T>>::write(*list) : Value();
    }
};

namespace field_detail {
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
}  // namespace field_detail

template <class T>
struct FieldCopy<std::vector<T>> {
    static void copy(const std::vector<T>& from, std::vector<T>& to) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCopy<T>::copy(from[i], to[i]);
    }
};

/// A shared record: the copy gets a record of its own.
template <class T>
struct FieldCopy<std::shared_ptr<T>, std::enable_if_t<HasDescribe<T>::value>> {
    static void copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to) {
        to = from ? std::make_shared<T>(*from) : nullptr;
    }
};

/// A shared list: the copy gets a list of its own, whose entries are copied as fields; a
/// record that stands in the list twice stands in the copy twice as one record.
template <class T>
struct FieldCopy<std::shared_ptr<std::vector<T>>> {
    static void copy(const std::shared_ptr<std::vector<T>>& from,
                     std::shared_ptr<std::vector<T>>& to) {
        if (!from) {
            to = nullptr;
            return;
        }
        auto made = std::make_shared<std::vector<T>>(from->size());
        for (std::size_t i = 0; i < from->size(); ++i) {
            bool again = false;
            if constexpr (field_detail::IsShared<T>::value) {
                for (std::size_t j = 0; j < i && !again; ++j) {
                    if ((*from)[j] == (*from)[i]) {
                        (*made)[i] = (*made)[j];
                        again = true;
                    }
                }
            }
            if (!again) FieldCopy<T>::copy((*from)[i], (*made)[i]);
        }
        to = std::move(made);
    }
};

}  // namespace tolvaro
