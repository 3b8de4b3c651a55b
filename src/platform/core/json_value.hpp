#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/value.hpp"

namespace tolvaro {

/// Converts between parsed JSON and plain Values (object keys keep their file order).
Value valueFromJson(const nlohmann::ordered_json& json);
nlohmann::ordered_json valueToJson(const Value& value);

}  // namespace tolvaro
