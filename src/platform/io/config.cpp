/*
 * Holds a JSON object as a tree of values, read and changed through dotted paths such as "a.b".
 * Loading reads the file and hands its text to parse(), and both report failure as a ConfigError
 * naming the source. The typed getters never throw for a missing entry or one of another type;
 * they return the caller's fallback.
 */
#include "platform/io/config.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_value.hpp"
#include "platform/io/regular_file.hpp"

namespace tolvaro {

namespace {
// An empty path gives no parts, so find() returns the root for it and set() does nothing.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
    return parts;
}
}  // namespace

Config Config::parse(const std::string& text, const std::string& source) {
    nlohmann::ordered_json json;
    try {
        json = parseJsonWithin(text, kJsonLimits);
    } catch (const std::runtime_error& e) {
        throw ConfigError(source + ": " + e.what());
    }
    if (!json.is_object()) throw ConfigError(source + ": expected a JSON object");
    return Config(valueFromJson(json));
}

Config Config::load(const std::string& path) {
    std::string text;
    std::string error;
    switch (RegularFile::read(path, kMaxFileBytes, text, error)) {
        case RegularFile::Status::Read:
            return parse(text, path);
        case RegularFile::Status::Missing:
            throw ConfigError("cannot read config file " + path + ": no such file");
        case RegularFile::Status::Refused:
            break;
    }
    throw ConfigError("cannot read config file " + path + ": " + error);
}

const Value* Config::find(const std::string& path) const {
    const Value* cur = &root_;
    for (const auto& part : split(path)) {
        cur = cur->find(part);
        if (!cur) return nullptr;
    }
    return cur;
}

// No conversion takes place: a number stored here reads as the fallback.
std::string Config::string(const std::string& path, const std::string& fallback) const {
    const Value* v = find(path);
    return v && v->isString() ? v->asString() : fallback;
}

double Config::number(const std::string& path, double fallback) const {
    const Value* v = find(path);
    return v && v->isNumber() && std::isfinite(v->asNumber()) ? v->asNumber() : fallback;
}

// The range is tested first because casting a double that int cannot hold is undefined. Fractions
// are cut toward zero, so 2.9 gives 2, while 3e9 gives the fallback.
int Config::integer(const std::string& path, int fallback) const {
    const double d = number(path, fallback);
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(d);
}

bool Config::boolean(const std::string& path, bool fallback) const {
    const Value* v = find(path);
    return v && v->isBool() ? v->asBool() : fallback;
}

void Config::set(const std::string& path, Value value) {
    const auto parts = split(path);
    if (parts.empty()) return;
    Value* cur = &root_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Value* next = const_cast<Value*>(cur->find(parts[i]));
        // A missing or non-object step is replaced by an empty object: setting "a.b" where a is 5
        // drops the 5. It is then looked up again to get the stored value rather than the
        // temporary.
        if (!next || !next->isObject()) {
            cur->set(parts[i], Value(Value::Object{}));
            next = const_cast<Value*>(cur->find(parts[i]));
        }
        cur = next;
    }
    cur->set(parts.back(), std::move(value));
}

}  // namespace tolvaro
