#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/android_java_object.hpp"
#include "platform/services/clipboard.hpp"

namespace tolvaro {

class Log;

/// Sharing as the game code asks for it, through the small object model of AndroidJavaClass and
/// AndroidJavaObject: build an intent, then hand it to currentActivity().call("startActivity",
/// intent). On the desktop the share puts "<subject>\n<text>" on the clipboard (when one is
/// set), says so on screen (when told how) and logs "share: <subject>".
class ShareBridge final {
  public:
    explicit ShareBridge(Log& log);
    ShareBridge(const ShareBridge&) = delete;
    ShareBridge& operator=(const ShareBridge&) = delete;

    /// The clipboard shares go to; null for none (only the log line then).
    void setClipboard(std::unique_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }
    /// How to tell the player that the text is on the clipboard; empty for not at all.
    void setNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }
    static constexpr const char* kCopiedNotice = "Copied to the clipboard.";
    AndroidJavaObject& currentActivity() { return activity_; }
    /// Shares what a send intent carries; false (with an error line) for anything else.
    bool startActivity(const AndroidJavaObject& intent);
    int shareCount() const { return shares_; }
    Log& log() { return log_; }

  private:
    Log& log_;
    std::unique_ptr<Clipboard> clipboard_;
    std::function<void(const std::string&)> notice_;
    AndroidJavaObject activity_;
    int shares_ = 0;
};

}  // namespace tolvaro
