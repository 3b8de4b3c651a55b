/*
 * Checks that the local device keeps its advertising id between starts and chooses its model name
 * properly. Each call to local() builds new services, so an id seen twice must have come from the
 * stored file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/services/local_device.hpp"
#include "platform/services/random_id.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

using LocalDeviceTest = ServicesFixture;

std::optional<std::string> advertisingId(Services& services) {
    // The callback writes to this local variable, so the poll that delivers the answer has to
    // happen before the function returns.
    std::optional<std::string> id;
    services.device().requestAdvertisingId([&](const std::string& got) { id = got; });
    EXPECT_FALSE(id) << "answered inside the request";
    services.poll(1.0f / 60);
    return id;
}

TEST_F(LocalDeviceTest, TheAdvertisingIdIsMadeOnceAndKept) {
    const auto first = advertisingId(*local());
    ASSERT_TRUE(first);
    EXPECT_TRUE(looksLikeUuid(*first)) << *first;
    // Character 14 of a UUID is its version digit, and 4 marks a random one.
    EXPECT_EQ(first->at(14), '4');
    EXPECT_EQ(advertisingId(*local()), first);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next services read it.
    std::ofstream(file(LocalDevice::kFileName)) << R"({"advertisingId": "not-an-id"})";
    const auto remade = advertisingId(*local());
    ASSERT_TRUE(remade);
    EXPECT_TRUE(looksLikeUuid(*remade));
    EXPECT_NE(remade, first);
    EXPECT_EQ(advertisingId(*local()), remade);
}

TEST_F(LocalDeviceTest, TheModelComesFromTheSettingElseTheMachine) {
    EXPECT_EQ(local(R"({"device": {"model": "  Test Rig 3 "}})")->device().model(), "Test Rig 3");
    const std::string machine = local(R"({"device": {"model": ""}})")->device().model();
    EXPECT_FALSE(machine.empty());
    EXPECT_EQ(machine, LocalDevice::machineModel());
}

}  // namespace
}  // namespace tolvaro::test
