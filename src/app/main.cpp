#include <cstdio>
#include <string>
#include <vector>

#include "app/application.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tolvaro::Options options;
    try {
        options = tolvaro::Options::parse(args);
    } catch (const tolvaro::UsageError& e) {
        std::fprintf(stderr, "tolvaro: %s\n", e.what());
        return 2;
    }
    tolvaro::Application app(std::move(options));
    return app.run();
}
