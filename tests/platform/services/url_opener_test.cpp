/*
 * Checks which addresses may be opened and how they reach the system. The first test runs lists of
 * refused and accepted addresses through the validator and a scripted opener that records them.
 * The others use the system opener with a small shell script as its program, to see what a child
 * process receives, when none is started, and what happens if the program is missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/scripted_services.hpp"
#include "platform/services/system_url_opener.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

using UrlOpenerTest = ServicesFixture;

TEST_F(UrlOpenerTest, OnlyPlainWebAddressesGetThrough) {
    // The NUL entry passes its length, 18 characters of address plus the NUL and the `a`, because
    // construction from a plain literal would stop at the NUL and leave a valid address. The long
    // entry puts kMaxLength letters after the same 18 characters, so it is 18 over the limit.
    const std::vector<std::string> refused = {
        "",
        "javascript:alert(1)",
        "JavaScript://x.example/%0aalert(1)",
        "file:///etc/passwd",
        "ftp://files.example/x",
        "mailto:someone@x.example",
        "http:/x",
        "http:x.example",
        "http://",
        "https:///path",
        "http://-x.example",
        "https://user@x.example/",
        " https://x.example",
        "https://x.example/a b",
        "https://x.example\\@y.example",
        std::string("https://x.example/\na"),
        std::string("https://x.example/\ra"),
        std::string("https://x.example/\ta"),
        std::string("https://x.example/\x7f"),
        std::string("https://x.example/\0a", 20),
        "https://x.example/" + std::string(UrlOpener::kMaxLength, 'a'),
        // What shows is not what opens: a right-to-left override, an isolate, a C1 control.
        "https://x.example/\u202Egpj.exe",
        "https://x.example/\u2067a",
        "https://x.example/\u0085",
        // Bytes that are no UTF-8: a lone continuation, a cut sequence, an overlong slash,
        // a surrogate.
        "https://x.example/\x80",
        "https://x.example/\xC3",
        "https://x.example/\xC0\xAF",
        "https://x.example/\xED\xA0\x80",
    };
    // Schemes match in any letter case, and ports, IPv6 literals, shell characters and valid UTF-8
    // are all allowed.
    const std::vector<std::string> accepted = {
        "https://store.tolvaro.example/apps/quindalar",
        "http://127.0.0.1:8642/",
        "HTTPS://X.EXAMPLE",
        "hTtP://x.example?q=1",
        "https://x.example/?a=1&b=$(id);c='d'",
        "https://[::1]:8080/",
        "https://x.example/caf\u00E9",
    };
    ScriptedServices s = Services::createScripted(log);
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::problemWith(url).empty());
        EXPECT_FALSE(s.services->urlOpener().open(url));
    }
    EXPECT_TRUE(s.urlOpener->opened().empty());
    EXPECT_EQ(captured.count("open url refused"), static_cast<int>(refused.size()));
    // Some refused addresses contain line breaks and a NUL, so this passes only if the log does
    // not copy them raw.
    for (const auto& [level, line] : captured.lines()) {
        for (char c : line)
            EXPECT_FALSE(c == '\n' || c == '\r' || c == '\0') << "raw control character in the log";
    }

    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(s.services->urlOpener().open(url));
    }
    // Equality with the whole list shows that addresses are recorded in order and unaltered,
    // capitals included.
    EXPECT_EQ(s.urlOpener->opened(), accepted);
    EXPECT_TRUE(captured.contains("open url: https://store.tolvaro.example/apps/quindalar"));
}

class SpawningUrlOpenerTest : public ServicesFixture {
  protected:
    /// A stand-in opener program that writes how many arguments it got, then the first one.
    std::string fakeOpener() {
        const std::string path = file("fake-opener");
        // The temporary stream closes at the end of this statement; a script still open for
        // writing could not be executed on Linux. `$0.out` puts the output beside the script.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"$0.out\"\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(SpawningUrlOpenerTest, TheAddressReachesTheProgramAsOneUntouchedArgument) {
    // If a shell parsed this, `${IFS}` would turn into a space and `touch` would create `pwned`,
    // which is why two places are checked for that file below.
    const std::string url = "https://x.example/?a=1&b=$(touch${IFS}pwned);c=`id`|d'e\"f";
    const std::string program = fakeOpener();
    SystemUrlOpener opener(log, true, program);
    ASSERT_TRUE(opener.open(url));
    // The program runs in its own process, so its output is complete only after this wait.
    opener.waitForAll();
    EXPECT_EQ(readFile(program + ".out"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(file("pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SpawningUrlOpenerTest, HeadlessRunsOnlyLogTheAddress) {
    const std::string program = fakeOpener();
    // Two separate settings must each prevent a launch: a headless run, and openUrls set to false
    // in a run that is not headless.
    const std::string overlay = R"({"device": {"urlCommand": ")" + program + R"("}})";
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless);
        auto services = local(
            headless ? overlay
                     : R"({"device": {"openUrls": false, "urlCommand": ")" + program + R"("}})",
            headless);
        // The reference cast throws if the services built another kind of opener, which fails the
        // test.
        auto& opener = dynamic_cast<SystemUrlOpener&>(services->urlOpener());
        EXPECT_FALSE(opener.launchesPrograms());
        EXPECT_TRUE(opener.open("https://x.example/page"));
        EXPECT_EQ(opener.running(), 0u);
        EXPECT_TRUE(captured.contains("open url: https://x.example/page"));
    }
    EXPECT_FALSE(std::filesystem::exists(program + ".out"));
}

TEST_F(SpawningUrlOpenerTest, AMissingProgramIsReportedNotFatal) {
    // The data folder is new for each test, so nothing exists at this path.
    SystemUrlOpener opener(log, true, file("no-such-opener"));
    EXPECT_FALSE(opener.open("https://x.example/"));
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_TRUE(captured.contains("cannot start"));
}

}  // namespace
}  // namespace tolvaro::test
