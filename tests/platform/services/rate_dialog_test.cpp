/*
 * Tests the rate dialog's logic without any drawing, first with the local services, whose answer
 * comes from the settings, and then with scripted ones, whose answer the test chooses as it goes.
 * In both, show only starts the dialog and the answer arrives during a later poll. The checks
 * cover the answer given, the order of opening the store page and answering, and a second show
 * while one is open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/scripted_services.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

using RateDialogTest = ServicesFixture;

// Builds the same prompt on every call, so the tests can compare results with a fresh one and need
// not keep a copy.
RatePrompt prompt() {
    RatePrompt p;
    p.title = "Enjoying the swing?";
    p.message = "Rate us";
    p.rateLabel = "Rate";
    p.declineLabel = "No";
    p.remindLabel = "Later";
    p.storeAppId = "000000000";
    p.storePageUrl = "https://store.tolvaro.example/apps/quindalar";
    return p;
}

TEST_F(RateDialogTest, TheLocalDialogAnswersPerKnob) {
    // An empty expected value means that the dialog must stay unanswered.
    struct Case {
        const char* answer;
        std::optional<RateAnswer> expected;
    };
    const Case cases[] = {{"rate", RateAnswer::Rate},
                          {"decline", RateAnswer::Decline},
                          {"remind", RateAnswer::Remind},
                          {"dismiss", RateAnswer::Dismissed},
                          {"none", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The log is shared by all rounds; left uncleared, the page logged by the rate case would
        // still be found in the later ones.
        captured.clear();
        auto services = local(std::string(R"({"rate": {"answer": ")") + c.answer + R"("}})");
        std::vector<RateAnswer> answers;
        services->rateDialog().show(prompt(), [&](RateAnswer a) { answers.push_back(a); });
        EXPECT_TRUE(answers.empty()) << "answered inside show";
        // One poll would be enough for the answer; the further ones would expose a callback that
        // fires twice.
        for (int i = 0; i < 3; ++i) services->poll(1.0f / 60);
        EXPECT_EQ(answers,
                  c.expected ? std::vector<RateAnswer>{*c.expected} : std::vector<RateAnswer>{});
        // Headless: the store page is only logged, never opened.
        EXPECT_EQ(captured.contains("open url: " + prompt().storePageUrl),
                  c.expected == RateAnswer::Rate);
    }
}

TEST_F(RateDialogTest, RateOpensTheStorePageBeforeAnswering) {
    ScriptedServices s = Services::createScripted(log);
    s.ratePresenter->setChoice(RateAnswer::Rate);
    std::vector<std::string> openedWhenAnswered;
    s.services->rateDialog().show(prompt(), [&](RateAnswer a) {
        EXPECT_EQ(a, RateAnswer::Rate);
        // The list is copied inside the callback, so it holds only what was opened before the
        // answer. Read after the poll, it could not prove the order.
        openedWhenAnswered = s.urlOpener->opened();
    });
    s.services->poll(1.0f / 60);
    EXPECT_EQ(openedWhenAnswered, std::vector<std::string>{prompt().storePageUrl});

    s.ratePresenter->setChoice(RateAnswer::Decline);
    // A show without a callback is allowed and still counts as shown.
    s.services->rateDialog().show(prompt(), nullptr);
    s.services->poll(1.0f / 60);
    EXPECT_EQ(s.urlOpener->opened().size(), 1u) << "only rate opens the store";
    EXPECT_EQ(s.rateDialog->showCount(), 2);
}

TEST_F(RateDialogTest, AShowWhileOpenIsDismissedWithoutASecondDialog) {
    ScriptedServices s = Services::createScripted(log);
    std::vector<RateAnswer> first;
    std::vector<RateAnswer> second;
    // No choice has been set yet, so this dialog stays open and the next show meets it.
    s.services->rateDialog().show(prompt(), [&](RateAnswer a) { first.push_back(a); });
    s.services->rateDialog().show(prompt(), [&](RateAnswer a) { second.push_back(a); });
    s.services->poll(1.0f / 60);
    EXPECT_TRUE(first.empty()) << "\"none\" keeps the dialog open";
    // The refused caller still gets an answer, on the poll, and the first one is left waiting.
    EXPECT_EQ(second, std::vector<RateAnswer>{RateAnswer::Dismissed});
    EXPECT_EQ(s.rateDialog->showCount(), 1);
    EXPECT_EQ(s.rateDialog->lastPrompt().title, prompt().title);

    // A choice made while the dialog is open takes effect on the next poll and goes to the first
    // caller, once.
    s.ratePresenter->setChoice(RateAnswer::Remind);
    s.services->poll(1.0f / 60);
    EXPECT_EQ(first, std::vector<RateAnswer>{RateAnswer::Remind});
}

}  // namespace
}  // namespace tolvaro::test
