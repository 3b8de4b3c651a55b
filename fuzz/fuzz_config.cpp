// Settings files: bad JSON fails with a ConfigError; lookups on any tree are safe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        tolvaro::Config c =
            tolvaro::Config::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        (void)c.string("banner.server");
        (void)c.integer("web.maxBodyBytes", 1);
        (void)c.boolean("gameServices.signedIn");
        c.merge(c);
    } catch (const tolvaro::ConfigError&) {
    }
    return 0;
}
