// Saved preferences: a damaged file is set aside and the store starts empty; a good one saves
// back to something that loads again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/math.hpp"
#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvaro::Log log;
    log.setEchoToStderr(false);
    auto storage = std::make_unique<tolvaro::MemoryPreferenceStorage>(
        std::string(reinterpret_cast<const char*>(data), size));
    auto* raw = storage.get();
    tolvaro::PreferenceStore store(std::move(storage), log);
    store.setInt("HighScore", tolvaro::saturatingAdd(store.getInt("HighScore"), 1));
    if (store.save() && raw->contents()) {
        tolvaro::PreferenceStore again(
            std::make_unique<tolvaro::MemoryPreferenceStorage>(*raw->contents()), log);
        if (again.getInt("HighScore") != store.getInt("HighScore")) __builtin_trap();
    }
    return 0;
}
