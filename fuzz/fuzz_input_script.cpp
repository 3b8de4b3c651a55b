// Input scripts: malformed lines fail with their line number, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto script =
            tolvaro::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size));
        tolvaro::InputScript::parse(script.serialize());
    } catch (const tolvaro::InputScriptError&) {
    }
    return 0;
}
