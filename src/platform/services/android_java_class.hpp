#pragma once

#include <optional>
#include <string>

namespace tolvaro {

class ShareBridge;

/// A class of the share bridge's small object model, named as the game code names it
/// ("android.content.Intent"), for reading its static string fields (ACTION_SEND, EXTRA_SUBJECT,
/// EXTRA_TEXT). An unknown class or field logs an error and reads as "".
class AndroidJavaClass final {
  public:
    static constexpr const char* kIntent = "android.content.Intent";

    AndroidJavaClass(ShareBridge& bridge, std::string className);

    std::string getStatic(const std::string& field) const;
    const std::string& className() const { return className_; }
    bool isKnown() const { return known_; }

    /// A static field's value without logging; nullopt when the class or field is unknown.
    static std::optional<std::string> staticString(const std::string& className,
                                                   const std::string& field);

  private:
    ShareBridge* bridge_;
    std::string className_;
    bool known_ = false;
};

}  // namespace tolvaro
