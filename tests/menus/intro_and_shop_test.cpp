/*
 * Follows a player from the title scene into the character shop and on to the game, and checks
 * what is shown, charged and saved on the way. Most cases begin with a save written to a temporary
 * folder and start the program on it; afterwards the folder is read back through a separate store,
 * so the checks see the file and not the values in memory. Session state such as the chosen
 * character lives in the statics of General, which the tests read and sometimes set before a
 * click. The last tests load small scenes from text to try the shop script by itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "menus/loading_screen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input_event.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

using Saved = std::map<std::string, int>;

constexpr int kFramesPerSecond = 60;

int frames(double seconds) {
    // Adding a half rounds to the nearest frame, because the cast alone would cut off. For 6.2 -
    // 4.4 the product may fall just under 108, and the result is still 108.
    return static_cast<int>(seconds * kFramesPerSecond + 0.5);
}

// A data folder whose save holds these values, as an earlier run of the program left it.
std::string folderWithSave(const Saved& values) {
    // Each call makes a new folder, so saves of different cases do not mix.
    const std::string dir = makeTempDir();
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(FilePreferenceStorage::inFolder(dir), log);
    for (const auto& [key, value] : values) store.setInt(key, value);
    // The store is local to this function, so the values have to reach the disk before it goes;
    // the program under test opens the folder with a store of its own.
    store.save();
    return dir;
}

// What the save in a data folder holds: what a later run of the program would read.
Saved savedIn(const std::string& dir) {
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(FilePreferenceStorage::inFolder(dir), log);
    Saved out;
    // Entries that are not whole numbers are left out, so a comparison of two Saved maps says
    // nothing about saved texts.
    for (const auto& [key, value] : store.entries())
        if (const int* i = std::get_if<int>(&value)) out[key] = *i;
    return out;
}

std::string texturePath(GameObject* piece, std::size_t slot) {
    // Missing pieces, slots and textures give a readable word in place of a crash, so a failed
    // comparison names what was absent.
    if (!piece) return "<no piece>";
    const Material* m = piece->getComponent<MeshRenderer>()->material(slot);
    if (!m) return "<no slot>";
    return m->mainTexture ? m->mainTexture->path : "<no texture>";
}

std::string text(GameObject* o) {
    // Only a missing object is caught; an object that is found must carry a TextLabel, or the null
    // component is dereferenced.
    return o ? o->getComponent<TextLabel>()->text : "<no label>";
}

std::uint64_t coinsUsedEvents(AppFixture& fx) {
    // The cast to a reference throws if the program runs with other game services, so a count of
    // zero cannot be a mix-up.
    auto& games = dynamic_cast<LocalGameServices&>(fx.app().services().gameServices());
    return games.eventCount(GPGSIds::event_coins_used);
}

// A player starts the program with this save, waits on the title and taps the shop button.
class ShopVisit : public AppFixture {
  public:
    // The constructor does the whole walk: it writes the save, starts on the title, lets one step
    // run so the title reads the save and its buttons exist, then clicks through. A test that
    // needs to set General before the shop starts cannot use this class and takes the same steps
    // by hand.
    explicit ShopVisit(const Saved& saved)
        : AppFixture("scene_intro", "", 1, folderWithSave(saved)) {
        step();
        click("icon_character");
        step();  // the shop's start steps
    }
};

// The seven title figures and the character each stands for when drawn as the commentator.
const std::map<std::string, std::string> kFigureCharacters = {
    {"Glam", "music/character_glam"},
    {"Country", "music/character_country"},
    {"Punk", "music/character_punk"},
    {"Grunge", "music/character_grunge"},
    {"Grim", "monsters/character_grimreeper"},
    {"Vampire", "monsters/character_vampiregirl"},
    {"HeavyMetal", "music/character_heavymetal"},
};

// The title figure that stands for a character; empty for none of the seven.
std::string figureOf(const std::string& character) {
    // The map is keyed by figure, so the reverse lookup walks through it; each character occurs
    // once, which makes the answer unique.
    for (const auto& [figure, c] : kFigureCharacters)
        if (c == character) return figure;
    return "";
}

TEST(TitleSceneTest, SavedTotalsAreReadOrCreatedAtZero) {
    struct Case {
        const char* what;
        Saved before;
        int coins, best;
    };
    for (const Case& c : std::vector<Case>{
             {"first start", {}, 0, 0},
             {"later start", {{"TotalCoinsCollected", 75}, {"HighScore", 120}}, 75, 120}}) {
        SCOPED_TRACE(c.what);
        AppFixture fx("scene_intro", "", 1, folderWithSave(c.before));
        fx.step();
        EXPECT_EQ(General::TotalCoinsCollected, c.coins);
        EXPECT_EQ(General::HighScore, c.best);
        // The file is read while the program is still running, so both totals must have been
        // written during the first step and not at exit.
        const Saved after = savedIn(fx.dataDir());
        // EXPECT does not stop the test, so a missing key is reported here first and then makes
        // at() throw.
        EXPECT_EQ(after.count("TotalCoinsCollected"), 1u);
        EXPECT_EQ(after.count("HighScore"), 1u);
        EXPECT_EQ(after.at("TotalCoinsCollected"), c.coins);
        EXPECT_EQ(after.at("HighScore"), c.best);
    }
}

TEST(TitleSceneTest, AllSevenFiguresLandAndAllButTheCommentatorLeave) {
    // Seeds that draw different commentators, so the figure that stays follows the draw.
    std::set<std::string> stayed;
    // The seed is what makes a draw repeatable: the same seed gives the same commentator, so the
    // set collected below does not change from run to run.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AppFixture fx("scene_intro", "", seed);
        // 4.4 seconds are 264 frames.
        fx.step(frames(4.4));  // every figure has landed, none has begun to leave
        for (const auto& [figure, character] : kFigureCharacters)
            EXPECT_NEAR(fx.find(figure)->localPosition().y, -120, 1e-3) << figure;
        EXPECT_NEAR(fx.find("textTitle")->localPosition().y, 140, 1e-3) << "back in its place";
        // Another 108 frames lead to 6.2 seconds, a little after the last departure ends at 5.11 +
        // 0.9 = 6.01.
        fx.step(frames(6.2 - 4.4));  // the last departure began at 5.11 s and took 0.9 s
        int left = 0;
        for (const auto& [figure, character] : kFigureCharacters) {
            const float y = fx.find(figure)->localPosition().y;
            // The staying figure is worked out from the drawn character, so the check holds for
            // whichever one the seed picks.
            if (figure == figureOf(General::CharacterDaemon)) {
                EXPECT_NEAR(y, -120, 1e-3) << figure << " is the commentator and stays";
                stayed.insert(figure);
            } else {
                EXPECT_NEAR(y, -720, 1e-3) << figure;
                ++left;
            }
        }
        EXPECT_EQ(left, 6);
    }
    // If the same figure stayed whatever was drawn, the loop could still pass for one seed; two
    // different ones across the seeds rule that out.
    EXPECT_GE(stayed.size(), 2u);
}

TEST(TitleSceneTest, EachReturnToTheTitleDrawsTheCommentatorAnewAndReachesAllSeven) {
    AppFixture fx("scene_intro");
    std::set<std::string> drawn;
    // The loop ends as soon as all seven have been drawn. The limit of 200 visits only stops it
    // when some character never comes up, and the size check after the loop then fails.
    for (int visit = 0; visit < 200 && drawn.size() < kFigureCharacters.size(); ++visit) {
        fx.step();
        // An empty name means a commentator without a title figure, which would leave nobody
        // standing on the title.
        ASSERT_NE(figureOf(General::CharacterDaemon), "")
            << General::CharacterDaemon << " on visit " << visit;
        drawn.insert(General::CharacterDaemon);
        // Going to the shop and back loads the title again within one program run, so the draws
        // continue from one random sequence and are not reseeded on each visit.
        fx.click("icon_character");
        fx.step();
        fx.click("back");
    }
    EXPECT_EQ(drawn.size(), kFigureCharacters.size());
}

TEST(TitleSceneTest, ButtonsLeadToThePlaySceneAndToTheShopAndBack) {
    {
        SCOPED_TRACE("play");
        AppFixture fx("scene_intro");
        fx.step();
        // The label goes with the scene; keep it to see where the button put it.
        const std::shared_ptr<GameObject> loading = fx.find("txtloading")->handle();
        fx.click("restart");
        EXPECT_EQ(loading->localPosition(), (Vec3{20, -184, -3700}));
        EXPECT_EQ(fx.ctx().activeSceneName(), "Main");
    }
    {
        SCOPED_TRACE("shop");
        AppFixture fx("scene_intro");
        fx.step();
        // Cleared first, so that the true found after the click must come from the shop button.
        General::GameOver = false;
        fx.click("icon_character");
        EXPECT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
        EXPECT_TRUE(General::GameOver);
        fx.step();
        fx.click("back");
        EXPECT_EQ(fx.ctx().activeSceneName(), "scene_intro");
        fx.step();
        EXPECT_NE(fx.find("textTitle"), nullptr);
    }
}

TEST(LoadingScreenTest, TheFirstOverlayOutlivesTwoSceneLoadsAndStaysTheOnlyOne) {
    AppFixture fx("scene_intro");
    fx.step();
    GameObject* first = fx.find("LoadingScreen");
    ASSERT_NE(first, nullptr);
    // The overlay registers itself as the current one, and this fixes which object that is before
    // any other scene is loaded.
    ASSERT_EQ(LoadingScreen::current(), first->getComponent<LoadingScreen>());
    fx.click("restart");
    fx.step();
    ASSERT_EQ(fx.ctx().activeSceneName(), "Main");
    fx.click("icon_character");
    fx.step(2);  // the copy of the shop scene removes itself at the end of its first frame
    ASSERT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
    std::vector<GameObject*> overlays;
    // The visitor returns true to carry on; stopping at the first overlay would hide a second one.
    fx.engine().scene().visitActive([&](GameObject& o) {
        if (o.getComponent<LoadingScreen>()) overlays.push_back(&o);
        return true;
    });
    ASSERT_EQ(overlays.size(), 1u);
    // Comparing addresses shows that the first overlay survived, not that a later copy took its
    // place.
    EXPECT_EQ(overlays[0], first);
    EXPECT_EQ(LoadingScreen::current(), first->getComponent<LoadingScreen>());
}

TEST(ShopTest, OnAFirstVisitEveryFigureWearsItsCharacterAndShowsItsNameAndPrice) {
    struct Row {
        const char* character;
        const char* name;
        const char* price;
    };
    const Row rows[] = {
        {"misc/character_cool", "COOL", ""},
        {"misc/character_ninja", "NINJA", "30"},
        {"misc/character_robot", "ROBOT", "60"},
        {"misc/character_pirate", "PIRATE", "90"},
        {"misc/character_astronaut", "ASTRO", "120"},
        {"monsters/character_zombie", "ZOMBIE", "150"},
        {"music/character_glam", "GLAM", "200"},
        {"music/character_punk", "PUNK", "250"},
        {"monsters/character_vampiregirl", "VAMPIRE", "300"},
        {"music/character_heavymetal", "METAL", "400"},
    };
    // With an empty save there are no coins and nothing has been bought, so a price shows on every
    // figure but the free one.
    ShopVisit fx({});
    ASSERT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
    EXPECT_EQ(text(fx.find("textGameCoins")), "0");
    int n = 0;
    for (const Row& r : rows) {
        // Figures are numbered from 1 in the order of the rows, so the first row is looked up as
        // Figure1.
        const std::string figure = "Figure" + std::to_string(++n);
        SCOPED_TRACE(figure);
        const std::string head = figure + "/Head_" + figure;
        EXPECT_EQ(text(fx.find(head + "/character_name")), r.name);
        EXPECT_EQ(text(fx.find(head + "/character_price")), r.price);
        EXPECT_EQ(texturePath(fx.find(head), 0), r.character);
        EXPECT_EQ(texturePath(fx.find(figure + "/Body_" + figure), 0), r.character);
        // The skin sits in the second material slot of arms and legs but in the first slot of head
        // and body, hence index 1 here and 0 above.
        EXPECT_EQ(texturePath(fx.find(figure + "/Arm_l"), 1), r.character);
        EXPECT_EQ(texturePath(fx.find(figure + "/Leg_r"), 1), r.character);
    }
}

TEST(ShopTest, BuyingTakesExactlyThePriceAndOneCoinShortChangesNothing) {
    struct Case {
        int coins;
        bool buys;
    };
    // 30 coins pay the price of 30 exactly and leave 0, while 29 fall one short, so a comparison
    // that is off by one fails in one of the two cases.
    for (const Case& c : std::vector<Case>{{30, true}, {29, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins for the 30-coin ninja");
        // HighScore is listed because the title creates it at zero in the save; without it the
        // comparison with the untouched save further down could not match.
        const Saved before{{"TotalCoinsCollected", c.coins}, {"HighScore", 0}};
        ShopVisit fx(before);
        ASSERT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
        EXPECT_EQ(text(fx.find("textGameCoins")), std::to_string(c.coins));
        EXPECT_EQ(text(fx.find("Figure2/Head_Figure2/character_price")), "30");
        fx.step(10);
        General::StartingGame = false;  // as after a game: only a choice sets it again
        fx.click("Figure2/Body_Figure2");
        // 24 frames after the click a purchase is already booked, but its half second in the shop
        // is not yet over.
        fx.step(frames(0.4));
        GameObject* body = fx.find("Figure2/Body_Figure2");
        ASSERT_NE(body, nullptr) << "the shop must stay for half a second";
        if (c.buys) {
            EXPECT_EQ(General::TotalCoinsCollected, 0);
            EXPECT_EQ(General::ActualCharacter, "misc/character_ninja");
            EXPECT_TRUE(General::StartingGame);
            // The event counts coins and not purchases, so one purchase for 30 adds 30.
            EXPECT_EQ(coinsUsedEvents(fx), 30u);
            // Reading the file at this point shows that the purchase is saved before the game
            // loads, so quitting right after it loses neither the coins spent nor the character.
            const Saved saved = savedIn(fx.dataDir());
            EXPECT_EQ(saved.count("misc/character_ninja_unlocked"), 1u);
            EXPECT_EQ(saved.at("misc/character_ninja_unlocked"), 1);
            EXPECT_EQ(saved.at("TotalCoinsCollected"), 0);
            // The pulse was stopped: the enlarged piece holds its size.
            EXPECT_EQ(body->localScale(), (Vec3{1.3f, 1.6f, 2}));
            // 12 more frames make 36 since the click, which is 0.6 seconds and past the half
            // second.
            fx.step(frames(0.2));
            ASSERT_EQ(fx.ctx().activeSceneName(), "Main");
            // The new scene needs a step before its figure is dressed; the head there carries the
            // skin in slot 1, unlike the shop's heads.
            fx.step();
            EXPECT_EQ(texturePath(fx.find("Head"), 1), "misc/character_ninja");
        } else {
            EXPECT_EQ(General::TotalCoinsCollected, 29);
            EXPECT_EQ(General::ActualCharacter, "misc/character_cool");
            EXPECT_FALSE(General::StartingGame);
            EXPECT_EQ(coinsUsedEvents(fx), 0u);
            EXPECT_EQ(fx.app().prefs().getInt("misc/character_ninja_unlocked"), 0);
            // The whole map is compared, so an extra number written by a refused purchase would
            // show as well as a changed one.
            EXPECT_EQ(savedIn(fx.dataDir()), before);
            // A bought piece is enlarged to a depth of 2, so a depth of 1 means this one was never
            // enlarged.
            EXPECT_EQ(body->localScale().z, 1.0f);
            // The shop says why: the missing coin under the stand, for a moment.
            EXPECT_EQ(text(fx.find("Slot2/shortfall")), "NEED 1 MORE");
            // By now 1.6 seconds have passed since the click. That outlasts the notice and also
            // the half second after which a purchase would have left the shop.
            fx.step(frames(1.2));
            EXPECT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
            EXPECT_EQ(text(fx.find("Slot2/shortfall")), "");
        }
    }
}

TEST(ShopTest, FreeAndOwnedCharactersAreChosenWithoutSpending) {
    struct Case {
        const char* what;
        Saved saved;
        // Each case taps a different piece, a leg in one and a head in the other, since a figure
        // can be chosen by any of them.
        std::string figure, piece, character, name, mark;
    };
    for (const Case& c :
         std::vector<Case>{{"free",
                            {{"TotalCoinsCollected", 5}},
                            "Figure1",
                            "Leg_l",
                            "misc/character_cool",
                            "COOL",
                            "WORN"},
                           {"bought earlier",
                            {{"TotalCoinsCollected", 100}, {"misc/character_robot_unlocked", 1}},
                            "Figure3",
                            "Head_Figure3",
                            "misc/character_robot",
                            "ROBOT",
                            "OWNED"}}) {
        SCOPED_TRACE(c.what);
        ShopVisit fx(c.saved);
        const int coins = c.saved.at("TotalCoinsCollected");
        const std::string head = c.figure + "/Head_" + c.figure;
        EXPECT_EQ(text(fx.find(head + "/character_name")), c.name);
        // No price: the mark stands in its place, without a coin.
        EXPECT_EQ(text(fx.find(head + "/character_price")), "");
        EXPECT_EQ(fx.find(head + "/character_price/coin")->localScale(), (Vec3{0, 0, 0}));
        // "Figure" has six letters, so the rest is the number: Figure3 belongs to Slot3.
        const std::string slot = "Slot" + c.figure.substr(6);
        EXPECT_EQ(text(fx.find(slot + "/badge")), c.mark);
        // In the free case the starting save has no such key, so the 1 was set by the program
        // itself and not read from the folder.
        EXPECT_EQ(fx.app().prefs().getInt(c.character + "_unlocked"), 1);
        // A locked neighbour shows its price beside its coin.
        EXPECT_EQ(text(fx.find("Figure4/Head_Figure4/character_price")), "90");
        EXPECT_EQ(fx.find("Figure4/Head_Figure4/character_price/coin")->localScale(),
                  (Vec3{10, 10, 1}));

        General::StartingGame = false;
        // A third character is put on first, because the cool one is worn by default and choosing
        // it would otherwise change nothing.
        General::ActualCharacter = "misc/character_pirate";
        fx.click(c.figure + "/" + c.piece);
        // There is no step between the click and this check: unlike a purchase, which waits half a
        // second, a choice of an owned character leaves at once.
        EXPECT_EQ(fx.ctx().activeSceneName(), "Main") << "a choice loads the game at once";
        EXPECT_EQ(General::ActualCharacter, c.character);
        EXPECT_TRUE(General::StartingGame);
        EXPECT_EQ(General::TotalCoinsCollected, coins);
        EXPECT_EQ(coinsUsedEvents(fx), 0u);
        fx.step();
        EXPECT_EQ(texturePath(fx.find("Head"), 1), c.character);
    }
}

// 75 coins, the ninja bought and worn: what each place shows, and a tap that cannot pay.
TEST(ShopTest, MarksShowWhatIsWornOwnedAndOutOfReach) {
    AppFixture fx(
        "scene_intro", "", 1,
        folderWithSave({{"TotalCoinsCollected", 75}, {"misc/character_ninja_unlocked", 1}}));
    // Set before the first step, so the shop finds the ninja worn when it starts and places its
    // marks; that is why ShopVisit is not used here.
    General::ActualCharacter = "misc/character_ninja";
    fx.step();
    fx.click("icon_character");
    fx.step();
    ASSERT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
    struct Row {
        int slot;
        const char* mark;
        bool brightStand;
        const char* priceColour;  // "" when no price shows
    };
    const Row rows[] = {
        {1, "OWNED", false, ""},    // COOL, free
        {2, "WORN", true, ""},      // NINJA
        {3, "", false, "#fee761"},  // ROBOT, 60: within reach
        {4, "", false, "#e43b44"},  // PIRATE, 90: out of reach
    };
    for (const Row& r : rows) {
        const std::string slot = "Slot" + std::to_string(r.slot);
        SCOPED_TRACE(slot);
        EXPECT_EQ(text(fx.find(slot + "/badge")), r.mark);
        // The bright stand is an object of its own that is found only under the worn character, so
        // its presence alone is the mark.
        EXPECT_EQ(fx.find(slot + "/standWorn") != nullptr, r.brightStand);
        const std::string figure = "Figure" + std::to_string(r.slot);
        auto* price =
            fx.find(figure + "/Head_" + figure + "/character_price")->getComponent<TextLabel>();
        // Looks at the first letter of the colour, which is the closing zero when the text is
        // empty, so rows without a price take the other branch.
        if (*r.priceColour) {
            // value() throws on a colour that cannot be parsed, so a mistyped row is not mistaken
            // for a wrong label.
            EXPECT_EQ(price->color, Color::parseHtml(r.priceColour).value());
            EXPECT_EQ(fx.find(figure + "/Head_" + figure + "/character_price/coin")->localScale(),
                      (Vec3{10, 10, 1}));
        } else {
            EXPECT_EQ(price->text, "");
        }
    }
    GameObject* pirate = fx.find("Figure4");
    // The resting place is noted before the tap, because the shake moves the figure away from it.
    const float rest = pirate->localPosition().x;
    fx.click("Figure4/Head_Figure4");
    fx.step(2);
    // The pirate costs 90 and the save holds 75, which leaves 15 missing.
    EXPECT_EQ(text(fx.find("Slot4/shortfall")), "NEED 15 MORE");
    EXPECT_NE(pirate->localPosition().x, rest) << "it shakes";
    EXPECT_EQ(General::TotalCoinsCollected, 75);
    fx.step(frames(0.5));
    // The comparison is exact on purpose: the shake has to put the old position back, since a
    // small remainder would add up over repeated taps.
    EXPECT_EQ(pirate->localPosition().x, rest) << "and comes to rest where it stood";
    // This brings the time since the tap to 104 frames, about 1.7 seconds, after which the notice
    // is gone.
    fx.step(frames(1.2));
    EXPECT_EQ(text(fx.find("Slot4/shortfall")), "");
    EXPECT_EQ(fx.ctx().activeSceneName(), "scene_unlock");
}

TEST(ShopTest, ABoughtCharacterIsStillOwnedAfterARestartButTheChoiceIsNot) {
    // Declared outside the block so that the path outlives the first program, which is destroyed
    // at the closing brace before the second one opens the folder.
    std::string dir;
    {
        ShopVisit fx({{"TotalCoinsCollected", 30}});
        fx.click("Figure2/Head_Figure2");
        // 0.6 seconds carry the visit past the half second that the shop stays after a purchase.
        fx.step(frames(0.6));
        ASSERT_EQ(fx.ctx().activeSceneName(), "Main");
        fx.step();
        ASSERT_EQ(texturePath(fx.find("Head"), 1), "misc/character_ninja");
        dir = fx.dataDir();
    }
    AppFixture fx("scene_intro", "", 1, dir);
    fx.step();
    // The 30 coins were spent in the first run, so the second must read 0 and not the 30 of the
    // original save.
    EXPECT_EQ(General::TotalCoinsCollected, 0);
    EXPECT_EQ(fx.app().prefs().getInt("misc/character_ninja_unlocked"), 1);
    fx.click("restart");
    fx.step();
    ASSERT_EQ(fx.ctx().activeSceneName(), "Main");
    // Only the purchase is kept in the folder; the worn character falls back to the cool one.
    EXPECT_EQ(texturePath(fx.find("Head"), 1), "misc/character_cool");
    fx.click("icon_character");
    fx.step();
    EXPECT_EQ(text(fx.find("Figure2/Head_Figure2/character_price")), "");
    EXPECT_EQ(fx.find("Figure2/Head_Figure2/character_price/coin")->localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(text(fx.find("Slot2/badge")), "OWNED");
}

// A figure head with its labels, as the character scene gives each figure.
std::string figureHead(const std::string& name, const std::string& skin, int price) {
    // The price label starts out as "OWNED", so a test that later reads "60" there knows the
    // script wrote it. The child names have to match the ones used in the shop scene, because the
    // labels and the coin are looked up under them.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "MeshRenderer"},
        {"type": "UnlockScript", "SkinCharacter": ")" +
           skin + R"(", "NickNameCharacter": "OWN", "CoinsValue": )" + std::to_string(price) +
           R"(}],
      "children": [
        {"name": "character_name", "components": [{"type": "TextLabel"}]},
        {"name": "character_price", "components": [{"type": "TextLabel", "text": "OWNED"}],
         "children": [{"name": "coin"}]}]})";
}

TEST(UnlockScriptTest, OnlyAParentNamedExactlyCharacterDaemonDressesInTheCommentator) {
    EngineFixture fx;
    // The two parents hold identical heads and differ by one trailing letter, so a match on the
    // beginning of the name would dress both and fail.
    fx.loadSceneText(R"({"objects": [
        {"name": "CharacterDaemon", "children": [)" +
                         figureHead("Head_Figure", "misc/character_robot", 60) + R"(]},
        {"name": "CharacterDaemonX", "children": [)" +
                         figureHead("Head_Figure", "misc/character_robot", 60) + R"(]}]})",
                     "scene_unlock");
    // Set before the first step, because the heads are dressed when the scene starts.
    General::CharacterDaemon = "music/character_punk";
    fx.step();
    EXPECT_EQ(texturePath(fx.find("CharacterDaemon/Head_Figure"), 0), "music/character_punk");
    EXPECT_EQ(texturePath(fx.find("CharacterDaemonX/Head_Figure"), 0), "misc/character_robot");
    for (const char* parent : {"CharacterDaemon", "CharacterDaemonX"}) {
        const std::string head = std::string(parent) + "/Head_Figure";
        EXPECT_EQ(text(fx.find(head + "/character_name")), "OWN") << parent;
        EXPECT_EQ(text(fx.find(head + "/character_price")), "60") << parent;
    }
    // The commentator's figure sells its own character at its own price.
    General::TotalCoinsCollected = 60;
    // The click waits in the engine's queue until the next step handles it, unlike the fixture's
    // click used above.
    fx.engine->inject({InputEvent::Type::ClickObject, {}, "CharacterDaemon/Head_Figure"});
    fx.step();
    EXPECT_EQ(General::TotalCoinsCollected, 0);
    EXPECT_EQ(General::ActualCharacter, "misc/character_robot");
    // The commentator's skin is only worn for show: the key that is unlocked belongs to the robot,
    // and the punk stays locked.
    EXPECT_EQ(fx.prefs->getInt("misc/character_robot_unlocked"), 1);
    EXPECT_EQ(fx.prefs->getInt("music/character_punk_unlocked"), 0);
}

TEST(UnlockScriptTest, TouchesInTheMenuSceneDoNothing) {
    EngineFixture fx;
    // Both ways a tap could succeed are set up: one head is already owned, the other costs 10 with
    // 100 coins at hand. If nothing happens, the scene is the reason and not a lack of coins.
    fx.prefs->setInt("misc/character_robot_unlocked", 1);
    fx.loadSceneText(R"({"objects": [{"name": "Figure", "children": [)" +
                         figureHead("Head_Owned", "misc/character_robot", 60) + "," +
                         figureHead("Body_Affordable", "misc/character_pirate", 10) + "]}]}",
                     "scene_intro");
    General::TotalCoinsCollected = 100;
    fx.step();
    for (const char* piece : {"Figure/Head_Owned", "Figure/Body_Affordable"}) {
        SCOPED_TRACE(piece);
        fx.engine->inject({InputEvent::Type::ClickObject, {}, piece});
        fx.step();
        fx.engine->inject({InputEvent::Type::PointerUp, {}, {}});
        // The wait is longer than the half second between a purchase and the loading of the game,
        // so a delayed load would be noticed too.
        fx.step(frames(0.6));
        ASSERT_EQ(fx.engine->context().activeSceneName(), "scene_intro");
        // The scene name may not change until a load is finished, so a load that has only begun is
        // ruled out separately.
        ASSERT_FALSE(fx.engine->scene().isLoading());
        EXPECT_EQ(General::TotalCoinsCollected, 100);
        EXPECT_EQ(General::ActualCharacter, "misc/character_cool");
        EXPECT_EQ(fx.prefs->getInt("misc/character_pirate_unlocked"), 0);
        // This is the size a chosen piece holds in the shop, so a tap that was half accepted would
        // show here.
        EXPECT_NE(fx.find(piece)->localScale(), (Vec3{1.3f, 1.6f, 2}));
    }
}

}  // namespace
}  // namespace tolvaro::test
