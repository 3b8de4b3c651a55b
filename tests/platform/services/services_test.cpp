/*
 * Checks when the services deliver their answers: a call only queues its callback, and poll() runs
 * it later on the polling thread, once and in the order asked. Scripted services exercise the
 * queue itself, while local services cover teardown and the popup setting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/scripted_services.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

using ServicesQueueTest = ServicesFixture;

TEST_F(ServicesQueueTest, AnswersArriveOnlyFromPollInTheOrderAsked) {
    ScriptedServices s = Services::createScripted(log);
    std::vector<std::string> got;
    // Five different services are asked, so the order checked below holds across all of them, not
    // just within one.
    s.services->gameServices().reportScore(
        120, "board", [&](bool ok) { got.push_back(ok ? "score ok" : "score failed"); });
    s.services->device().requestAdvertisingId([&](const std::string&) { got.push_back("id"); });
    s.services->crossPromotion().showWhenReady(
        [&](bool, const std::string&) { got.push_back("promotion"); });
    s.services->ads().show(AdService::kRewardedVideo, [&](AdResult) { got.push_back("ad"); });
    s.services->social().initialize([&] { got.push_back("social"); });
    EXPECT_TRUE(got.empty()) << "nothing may run inside the call that asked";

    s.services->poll(1.0f / 60);
    EXPECT_EQ(got, (std::vector<std::string>{"score ok", "id", "promotion", "ad", "social"}));
    s.services->poll(1.0f / 60);
    EXPECT_EQ(got.size(), 5u) << "each answer runs once";
}

TEST_F(ServicesQueueTest, AnAnswerThatAsksAgainWaitsForTheNextPoll) {
    ScriptedServices s = Services::createScripted(log);
    Services& services = *s.services;
    int answers = 0;
    // The callback is a named function captured by reference so that it can queue itself again. A
    // poll that ran until the queue was empty would never return here; one answer a poll gives 1,
    // 2 and 3 after the three frames.
    std::function<void(const std::string&)> askAgain = [&](const std::string&) {
        ++answers;
        services.device().requestAdvertisingId(askAgain);
    };
    services.device().requestAdvertisingId(askAgain);
    for (int frame = 1; frame <= 3; ++frame) {
        services.poll(1.0f / 60);
        EXPECT_EQ(answers, frame);
    }
}

TEST_F(ServicesQueueTest, AnswersPostedFromAnotherThreadRunOnThePollingThread) {
    ScriptedServices s = Services::createScripted(log);
    std::thread::id ranOn;
    std::thread worker(
        [&] { s.services->queue().post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first means the post is complete and `ranOn` can be read without a race. It still
    // holds the default id, which names no thread, so posting ran nothing on the worker.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    s.services->poll(0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ServicesQueueTest, AnswersStillQueuedWhenTheServicesGoAreDropped) {
    // Each callback holds its own share of the counter, so it stays valid however long a callback
    // lives.
    auto ran = std::make_shared<int>(0);
    {
        auto services = local();
        services->device().requestAdvertisingId([ran](const std::string&) { ++*ran; });
        services->crossPromotion().showWhenReady([ran](bool, const std::string&) { ++*ran; });
        // At least one, not two, because the promotion queues an answer only when its popup
        // setting is on.
        EXPECT_GE(services->pendingCallbacks(), 1u);
    }
    EXPECT_EQ(*ran, 0);
}

TEST_F(ServicesQueueTest, CrossPromotionAnswersOnlyWhenThePopupIsOn) {
    struct Case {
        const char* overlay;
        bool answers;
    };
    for (const Case& c : {Case{R"({"crossPromotion": {"showPopup": false}})", false},
                          Case{R"({"crossPromotion": {"showPopup": true}})", true}}) {
        SCOPED_TRACE(c.overlay);
        auto services = local(c.overlay);
        int calls = 0;
        // Both start at values the callback must overwrite, so the checks below cannot pass on
        // untouched variables.
        bool clicked = true;
        std::string image = "unset";
        services->crossPromotion().showWhenReady([&](bool imageClicked, const std::string& name) {
            ++calls;
            clicked = imageClicked;
            image = name;
        });
        EXPECT_EQ(calls, 0);
        // Polling five times would also expose an answer that came late or twice.
        for (int i = 0; i < 5; ++i) services->poll(1.0f / 60);
        EXPECT_EQ(calls, c.answers ? 1 : 0);
        if (c.answers) {
            EXPECT_FALSE(clicked);
            EXPECT_EQ(image, "");
        }
    }
}

}  // namespace
}  // namespace tolvaro::test
