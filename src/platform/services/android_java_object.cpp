/*
 * Imitates calls on a Java object by matching the method name as text within the overload chosen
 * by the argument types. An intent only collects its action, type and extras; nothing leaves it
 * until it is passed to startActivity on the activity object, which hands it to the bridge.
 * Combinations that match nothing end in one logging helper.
 */
#include "platform/services/android_java_object.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/services/android_java_class.hpp"
#include "platform/services/share_bridge.hpp"

namespace tolvaro {

// An object of an unknown class is still built, but every call on it then fails and logs.
AndroidJavaObject::AndroidJavaObject(ShareBridge& bridge, std::string className)
    : bridge_(&bridge), className_(std::move(className)) {
    if (!isKnown()) bridge_->log().error("share bridge: unknown class " + className_);
}

bool AndroidJavaObject::isIntent() const {
    return className_ == AndroidJavaClass::kIntent;
}

bool AndroidJavaObject::isActivity() const {
    return className_ == kActivity;
}

// Returns false so that callers can log and report failure in one return statement.
bool AndroidJavaObject::unknown(const std::string& method, int arguments) const {
    bridge_->log().error("share bridge: " + className_ + " has no method " + method + " taking " +
                         std::to_string(arguments) + (arguments == 1 ? " argument" : " arguments"));
    return false;
}

bool AndroidJavaObject::call(const std::string& method) {
    return unknown(method, 0);
}

bool AndroidJavaObject::call(const std::string& method, const std::string& argument) {
    if (isIntent() && method == "setAction") {
        action_ = argument;
        return true;
    }
    if (isIntent() && method == "setType") {
        type_ = argument;
        return true;
    }
    return unknown(method, 1);
}

bool AndroidJavaObject::call(const std::string& method, const std::string& key,
                             const std::string& value) {
    if (!isIntent() || method != "putExtra") return unknown(method, 2);
    // Keys stay unique: putting the same key twice replaces the value and keeps the extra's first
    // position.
    auto it = std::find_if(extras_.begin(), extras_.end(),
                           [&](const auto& extra) { return extra.first == key; });
    if (it == extras_.end()) {
        extras_.emplace_back(key, value);
    } else {
        it->second = value;
    }
    return true;
}

bool AndroidJavaObject::call(const std::string& method, const AndroidJavaObject& argument) {
    // The class counts as well as the name, so startActivity on an intent is logged as an unknown
    // method.
    if (!isActivity() || method != "startActivity") return unknown(method, 1);
    // The result is the bridge's own answer, not merely a sign that the method exists.
    return bridge_->startActivity(argument);
}

std::optional<std::string> AndroidJavaObject::extra(const std::string& key) const {
    for (const auto& [k, v] : extras_) {
        if (k == key) return v;
    }
    return std::nullopt;
}

}  // namespace tolvaro
