/*
 * Answers reads of static string fields from a small fixed table, matching class and field names
 * as text. The constructor settles once whether the class is known and logs if it is not.
 * getStatic goes through the silent staticString and adds the logging and the empty fallback.
 */
#include "platform/services/android_java_class.hpp"

#include "platform/core/log.hpp"
#include "platform/services/share_bridge.hpp"

namespace tolvaro {

namespace {

struct StaticField {
    const char* name;
    const char* value;
};

// The values only travel from the class into an intent and back to the bridge.
constexpr StaticField kIntentFields[] = {
    {"ACTION_SEND", "intent.action.SEND"},
    {"EXTRA_SUBJECT", "intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "intent.extra.TEXT"},
};

}  // namespace

// known_ compares the member, since the parameter has been moved from by then; className_ must
// stay declared before known_.
AndroidJavaClass::AndroidJavaClass(ShareBridge& bridge, std::string className)
    : bridge_(&bridge), className_(std::move(className)), known_(className_ == kIntent) {
    if (!known_) bridge_->log().error("share bridge: unknown class " + className_);
}

std::optional<std::string> AndroidJavaClass::staticString(const std::string& className,
                                                          const std::string& field) {
    if (className != kIntent) return std::nullopt;
    for (const StaticField& f : kIntentFields) {
        if (field == f.name) return std::string(f.value);
    }
    return std::nullopt;
}

std::string AndroidJavaClass::getStatic(const std::string& field) const {
    // An unknown class also ends up here, so each read logs again after the constructor's own
    // line.
    if (auto value = staticString(className_, field)) return *value;
    bridge_->log().error("share bridge: " + className_ + " has no static field " + field);
    return "";
}

}  // namespace tolvaro
