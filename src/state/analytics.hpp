#pragma once

#include "platform/core/component.hpp"

namespace tolvaro {

/// A component that scenes may carry; it has no fields and no behaviour.
class Analytics final : public ComponentOf<Analytics> {};

/// A data-asset type with no fields and no behaviour.
struct Util {};

}  // namespace tolvaro
