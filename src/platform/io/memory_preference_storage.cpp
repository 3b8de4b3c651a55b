/*
 * Keeps preferences in memory instead of on disk; a set readFailure_ or writeFailure_ makes its
 * call fail with that text and leaves the contents alone.
 */
#include "platform/io/memory_preference_storage.hpp"

namespace tolvaro {

std::optional<std::string> MemoryPreferenceStorage::read(std::string& errorOut) {
    errorOut.clear();
    if (readFailure_) {
        errorOut = *readFailure_;
        return std::nullopt;
    }
    return contents_;
}

bool MemoryPreferenceStorage::write(const std::string& contents, std::string& errorOut) {
    errorOut.clear();
    if (writeFailure_) {
        errorOut = *writeFailure_;
        return false;
    }
    contents_ = contents;
    ++writeCount_;
    return true;
}

// Clears the read failure too, so the next read() reports nothing saved, without an error.
std::optional<std::string> MemoryPreferenceStorage::quarantine(std::string& errorOut) {
    errorOut.clear();
    quarantined_.push_back(contents_.value_or(std::string()));
    contents_.reset();
    readFailure_.reset();
    return "memory (quarantined copy " + std::to_string(quarantined_.size()) + ")";
}

}  // namespace tolvaro
