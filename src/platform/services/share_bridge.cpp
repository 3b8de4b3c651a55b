/*
 * Carries out a desktop share from an Android-style intent. startActivity first rejects anything
 * but a send intent, then tries the clipboard, and finally logs and counts the share.
 */
#include "platform/services/share_bridge.hpp"

#include "platform/core/log.hpp"
#include "platform/services/android_java_class.hpp"

namespace tolvaro {

namespace {
// An absent field becomes an empty string, so callers need no check of their own.
std::string intentStatic(const char* field) {
    return AndroidJavaClass::staticString(AndroidJavaClass::kIntent, field).value_or("");
}
}  // namespace

ShareBridge::ShareBridge(Log& log) : log_(log), activity_(*this, AndroidJavaObject::kActivity) {}

bool ShareBridge::startActivity(const AndroidJavaObject& intent) {
    if (!intent.isIntent()) {
        log_.error("share bridge: startActivity needs an " +
                   std::string(AndroidJavaClass::kIntent) + ", not " + intent.className());
        return false;
    }
    if (intent.action() != intentStatic("ACTION_SEND")) {
        log_.error("share bridge: only the send action can be started, not \"" + intent.action() +
                   "\"");
        return false;
    }
    // Subject and text are both optional; a missing one is left empty, but the line break between
    // them stays.
    const std::string subject = intent.extra(intentStatic("EXTRA_SUBJECT")).value_or("");
    const std::string text = intent.extra(intentStatic("EXTRA_TEXT")).value_or("");
    if (clipboard_) {
        // The notice appears only after the text was really stored. A clipboard failure is just a
        // warning: the share is still counted and reported as done.
        if (!clipboard_->setText(subject + "\n" + text)) {
            log_.warning("share bridge: could not put the text on the clipboard");
        } else if (notice_) {
            notice_(kCopiedNotice);
        }
    }
    log_.info("share: " + subject);
    ++shares_;
    return true;
}

}  // namespace tolvaro
