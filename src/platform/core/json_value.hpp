#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/value.hpp"

namespace tolvaro {

/// Converts between parsed JSON and plain Values (object keys keep their file order).
Value valueFromJson(const nlohmann::ordered_json& json);
nlohmann::ordered_json valueToJson(const Value& value);

}  // namespace tolvaro

namespace tolvaro {

/// Bounds on JSON from outside: deep nesting overflows the stack of whatever walks it, and
/// ordered objects with many keys take quadratic time to build and look up.
struct JsonLimits {
    int maxDepth = 64;
    std::size_t maxObjectKeys = 1024;
    std::size_t maxValues = 1000000;
};

/// Parses JSON text within the limits; throws std::runtime_error saying what was exceeded (or
/// what is not valid JSON), without building anything past the limit.
nlohmann::ordered_json parseJsonWithin(const std::string& text, const JsonLimits& limits);
/// The same into a JSON whose objects are sorted maps: for files with many keys to look up.
nlohmann::json parseUnorderedJsonWithin(const std::string& text, const JsonLimits& limits);

}  // namespace tolvaro
