#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvaro {

class ShareBridge;

/// An object of the share bridge's small object model. An "android.content.Intent" takes
/// call("setAction", s), call("setType", s) and call("putExtra", key, value); the current
/// activity (ShareBridge::currentActivity) takes call("startActivity", intent), which shares.
/// Unknown classes and methods log an error and do nothing; call() answers whether it did
/// something.
class AndroidJavaObject final {
  public:
    /// The class of the object ShareBridge::currentActivity returns.
    static constexpr const char* kActivity = "tolvaro.CurrentActivity";

    AndroidJavaObject(ShareBridge& bridge, std::string className);

    bool call(const std::string& method);
    bool call(const std::string& method, const std::string& argument);
    bool call(const std::string& method, const std::string& key, const std::string& value);
    bool call(const std::string& method, const AndroidJavaObject& argument);

    const std::string& className() const { return className_; }
    bool isKnown() const { return isIntent() || isActivity(); }
    bool isIntent() const;
    bool isActivity() const;
    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    /// An extra put on the intent, by key.
    std::optional<std::string> extra(const std::string& key) const;

  private:
    bool unknown(const std::string& method, int arguments) const;

    ShareBridge* bridge_;
    std::string className_;
    std::string action_;
    std::string type_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

}  // namespace tolvaro
