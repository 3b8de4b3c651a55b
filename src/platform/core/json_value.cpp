/*
 * Converts between parsed JSON and plain Values by recursion, and parses text within limits. For
 * parsing, the library's event parser calls a builder, which puts each value straight into the
 * innermost open list or object. Each limit is checked before the value or key concerned is
 * stored, and going past one throws out through the parser. The converters recurse once per level
 * of nesting, so the depth limit on parsed text also bounds the stack they need.
 */
#include "platform/core/json_value.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace tolvaro {

Value valueFromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::null:
        // Null, discarded and binary values have no counterpart among the Value types and all end
        // up as null.
        case nlohmann::ordered_json::value_t::discarded:
            return Value();
        case nlohmann::ordered_json::value_t::boolean:
            return Value(json.get<bool>());
        // Every number becomes a double, so integers beyond 2^53 can lose their last digits:
        // 9007199254740993 turns into 9007199254740992.
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            return Value(json.get<double>());
        case nlohmann::ordered_json::value_t::string:
            return Value(json.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            Value::Array a;
            a.reserve(json.size());
            for (const auto& item : json) a.push_back(valueFromJson(item));
            return Value(std::move(a));
        }
        case nlohmann::ordered_json::value_t::object: {
            Value::Object o;
            o.reserve(json.size());
            for (auto it = json.begin(); it != json.end(); ++it)
                o.emplace_back(it.key(), valueFromJson(it.value()));
            return Value(std::move(o));
        }
        case nlohmann::ordered_json::value_t::binary:
            return Value();
    }
    return Value();
}

nlohmann::ordered_json valueToJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return value.asBool();
        case Value::Type::Number: {
            const double d = value.asNumber();
            // Whole numbers inside this range are written as integers, so 3.0 comes out as 3 while
            // 2.5 stays 2.5. The bounds lie just under 2^53, up to which a double holds each whole
            // number exactly.
            if (d == static_cast<double>(static_cast<long long>(d)) && d > -9e15 && d < 9e15)
                return static_cast<long long>(d);
            return d;
        }
        case Value::Type::String:
            return value.asString();
        case Value::Type::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& item : value.asArray()) a.push_back(valueToJson(item));
            return a;
        }
        case Value::Type::Object: {
            // A Value's keys are already unique: appending to the ordered map's list skips its
            // search for each key, which made large objects quadratic.
            auto o = nlohmann::ordered_json::object();
            // A reference into o, not a copy: what is appended below lands in the object that is
            // returned.
            auto& members = o.get_ref<nlohmann::ordered_json::object_t&>();
            using List = std::vector<std::pair<const std::string, nlohmann::ordered_json>>;
            static_cast<List&>(members).reserve(value.asObject().size());
            for (const auto& [k, v] : value.asObject())
                static_cast<List&>(members).emplace_back(k, valueToJson(v));
            return o;
        }
    }
    return nullptr;
}

}  // namespace tolvaro

namespace tolvaro {

namespace {

/// Builds the document from the parser's events, checking the limits as it goes. The library's
/// own parse with a callback scans the whole enclosing list at the end of every object in it,
/// which made a long list of objects take quadratic time.
template <class Json>
class LimitedBuilder {
  public:
    explicit LimitedBuilder(const JsonLimits& limits) : limits_(limits) {}

    // Moves the document out, so it is called once, after the parser has finished.
    Json take() { return std::move(root_); }

    // Handlers return true to keep the parser going; failures are reported by throwing, not by
    // returning false.
    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(typename Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(typename Json::number_float_t value, const typename Json::string_t&) {
        return add(Json(value));
    }
    // The parser hands over its own buffer by non-const reference, so long strings are moved
    // rather than copied.
    bool string(typename Json::string_t& value) { return add(Json(std::move(value))); }
    bool binary(typename Json::binary_t& value) { return add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(typename Json::string_t& name) {
        // Repeated keys count as well: with a limit of 2, the third key throws even if it equals
        // the first.
        if (++keys_.back() > limits_.maxObjectKeys) {
            throw std::runtime_error("an object has more than " +
                                     std::to_string(limits_.maxObjectKeys) + " keys");
        }
        // A repeated key keeps its last value, as the library's own parse does.
        slot_ = &(*open_.back())[name];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }

  private:
    // Used for plain values, which nothing is nested in, so the address from place() is not
    // needed.
    bool add(Json&& value) {
        place(std::move(value));
        return true;
    }
    // Every value counts, lists and objects too: a list of empty objects is no lighter.
    Json* place(Json&& value) {
        // With a limit of 3, [1,2,3] fails at its last number, since the list itself was the first
        // value counted.
        if (++values_ > limits_.maxValues) {
            throw std::runtime_error("more than " + std::to_string(limits_.maxValues) + " values");
        }
        // With nothing open, the value is the document itself, be it a container or a single
        // number or string.
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        // The slot was made by the key just read and is used before another key can be added to
        // the same object, which might move its members.
        return slot_;
    }
    bool open(Json&& container) {
        // The size is taken before the new container is added: with a limit of 2, [[]] passes and
        // a third opening bracket throws.
        if (static_cast<int>(open_.size()) >= limits_.maxDepth) {
            throw std::runtime_error("nested more than " + std::to_string(limits_.maxDepth) +
                                     " levels deep");
        }
        // Only the innermost open list grows, so pointers to the outer ones stay valid.
        open_.push_back(place(std::move(container)));
        // Lists get a counter too, though only objects use it, so that both stacks grow and shrink
        // together.
        keys_.push_back(0);
        return true;
    }
    bool close() {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }

    // Held by reference, so the limits must outlive the builder, as they do in parseWithin().
    const JsonLimits& limits_;
    Json root_;
    // The containers still open, outermost first; the last one receives the next value.
    std::vector<Json*> open_;
    std::vector<std::size_t> keys_;
    // Where the next value of the innermost object goes, set by key().
    Json* slot_ = nullptr;
    std::size_t values_ = 0;
};

template <class Json>
Json parseWithin(const std::string& text, const JsonLimits& limits) {
    LimitedBuilder<Json> builder(limits);
    try {
        // The library parses strictly by default, so text left over after the document is an error
        // too.
        Json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    return builder.take();
}

}  // namespace

nlohmann::ordered_json parseJsonWithin(const std::string& text, const JsonLimits& limits) {
    return parseWithin<nlohmann::ordered_json>(text, limits);
}

// These objects are std::maps, so finding the place for a key takes a tree search instead of a
// scan over the earlier keys.
nlohmann::json parseUnorderedJsonWithin(const std::string& text, const JsonLimits& limits) {
    return parseWithin<nlohmann::json>(text, limits);
}

}  // namespace tolvaro
