/*
 * Gives each service test its own temp folder, a log whose lines can be searched, and settings
 * built from the default config plus an overlay. Services made by one test share that folder, so
 * building them twice acts as a second run over the files of the first.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/services.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {

/// A temp data folder, a captured log, and the committed settings with a test's overlay on top.
class ServicesFixture : public ::testing::Test {
  protected:
    ServicesFixture() { log.setEchoToStderr(false); }
    ~ServicesFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    /// The committed defaults with `overlayJson` laid over them.
    static Config settings(const std::string& overlayJson = "{}") {
        Config config = Config::load(sourcePath("config/default.json"));
        config.merge(Config::parse(overlayJson, "test overlay"));
        return config;
    }

    std::unique_ptr<Services> local(const std::string& overlayJson = "{}", bool headless = true) {
        return Services::createLocal(settings(overlayJson), dataDir, log, headless);
    }

    std::string file(const std::string& name) const {
        return (std::filesystem::path(dataDir) / name).string();
    }

    // Binary mode keeps the bytes as written; a file that cannot be opened reads as an empty
    // string.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The log must stay declared before `captured`, which is built from it and must be destroyed
    // first.
    Log log;
    CapturedLog captured{log};
    std::string dataDir = makeTempDir();
};

}  // namespace tolvaro::test
