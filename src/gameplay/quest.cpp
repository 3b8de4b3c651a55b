/*
 * Turns the body's pass through a distance marker into that milestone's effects. onTriggerEnter2D
 * reads the distance from the marker's name, pops it up on the banner, switches the trigger off
 * and looks the text up in a fixed table; runRow applies the matching row and spawnAsteroids drops
 * its rocks, whose tweens come back through invokeOperation for the whoosh. A failed lookup undoes
 * nothing already done, and General::CurrentDistance is written last, so a row that fails leaves
 * it unchanged.
 */
#include "gameplay/quest.hpp"

#include <optional>

#include "gameplay/asteroid_warning.hpp"
#include "gameplay/game_sound.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/services.hpp"
#include "state/decimal.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro {

namespace {
constexpr std::size_t kPrefixLength = 11;  // "LinearQuest"

struct Range {
    int min, max;  // both ends included
};
}  // namespace

// What one milestone changes; apart from sky, an optional left empty leaves its part of the level
// alone. spawnAsteroids reads startX and endX unchecked once count is set, so a row gives all
// three or none.
struct Quest::Row {
    const char* text;
    float pitch;
    std::optional<Color> sky;  // none: the HTML colour below
    const char* skyHtml;
    std::optional<Vec3> offset;
    std::optional<std::pair<float, float>> repeat;
    std::optional<Range> count, startX, endX;
    const std::string* achievement;
    const char* success;
    const char* failure;
};

// Only the length is tested, not the prefix itself: "LinearQuest400" has 14 characters and gives
// "400", while a name of 11 or fewer gives an empty text, which matches no row.
std::string Quest::milestone() const {
    const std::string& name = gameObject().name();
    return name.size() > kPrefixLength ? name.substr(kPrefixLength) : std::string();
}

bool Quest::invokeOperation(std::string_view name, const OperationArg&) {
    if (name != "AsteroidSound") return false;
    AsteroidSound();
    return true;
}

void Quest::AsteroidSound() {
    static const char* const kWhooshes[] = {"fire-torch-whoosh-01", "fire-torch-whoosh-02",
                                            "fire-torch-whoosh-03", "fire-torch-whoosh-02"};
    // The array has four entries, so this index relies on range leaving out its upper bound; the
    // inclusive ranges of a row are drawn with max + 1 for the same reason.
    const int r = ctx().random().range(0, 4);
    playOneShot(ctx(), kWhooshes[r], gameObject().localPosition(), 0.6f);
}

void Quest::spawnAsteroids(const Row& row) {
    Context& c = ctx();
    GameObject* tmpl = findNamed(c, ObjectNames::Asteroid);
    if (!tmpl) return;
    GameObject* canvas = findNamed(c, ObjectNames::Canvas);
    if (!canvas) return;
    Random& random = c.random();
    for (int k = 0;;) {
        GameObject& rock =
            c.scene().instantiate(*tmpl, gameObject().position(), gameObject().rotation());
        rock.setName(ObjectNames::Asteroid);
        rock.setParent(canvas, true);
        const int startX = random.range(row.startX->min, row.startX->max + 1);
        const int y = random.range(500, 700);
        rock.setLocalPosition({static_cast<float>(startX), static_cast<float>(y), 0});
        const int s = random.range(20, 40);
        rock.setLocalScale({static_cast<float>(s), static_cast<float>(s), 2});
        TweenParams fall;
        fall.x = static_cast<float>(random.range(row.endX->min, row.endX->max + 1));
        fall.y = -500;
        fall.time = 2;
        // Falls start one time unit apart and last 2, so each further rock sets off while the one
        // before it is halfway down.
        fall.delay = static_cast<float>(k);
        fall.ease = "linear";
        fall.isLocal = true;
        // Aimed at the marker rather than the rock, because this class answers the name; the weak
        // reference doesn't keep the marker alive until a delayed start.
        fall.onStart = {"AsteroidSound", gameObject().weak_from_this(), {}};
        c.tweens().moveTo(rock, fall);
        AsteroidWarning::Fall path;
        path.from = {static_cast<float>(startX), static_cast<float>(y)};
        path.to = {fall.x.value_or(0), fall.y.value_or(0)};
        path.delay = fall.delay;
        path.duration = fall.time;
        AsteroidWarning::warn(c, rock, path, k == 0);
        ++k;
        // The limit is drawn afresh after each rock. With Range{2, 4} a second rock always falls,
        // since k = 1 is below every draw; at k = 2 only a draw of 2 stops it, and at k = 4 every
        // draw does.
        if (k >= random.range(row.count->min, row.count->max + 1)) break;
    }
}

bool Quest::runRow(const Row& row) {
    Context& c = ctx();
    GameObject& music = c.scene().createObject(ObjectNames::Music, &gameObject());
    auto* source = music.addComponent<AudioSource>();
    source->setClip(c.resources().clip(ObjectNames::SoundJingle));
    source->setVolume(1);
    source->setPitch(row.pitch);
    source->play();

    auto* sky = findNamedComponent<SpriteRenderer>(c, ObjectNames::Background);
    if (!sky) return false;
    sky->color = row.sky ? *row.sky : Color::parseHtml(row.skyHtml).value_or(Color::clear());

    auto* displayer = findNamedComponent<Karnwell::TerrainDisplayer>(c, ObjectNames::Karnwell);
    if (!displayer) return false;
    if (!displayer->PrefabRules || displayer->PrefabRules->size() < 3) {
        c.log().error("the terrain displayer needs at least three placement rules");
        return false;
    }
    // A reference, so the edit lands in the displayer's own rule and outlasts this milestone: a
    // row without a repeat leaves the distances alone, and 600 narrows the maximum of 100 set at
    // 400 to 50.
    auto& third = (*displayer->PrefabRules)[2];
    if (row.offset) third.Offset = *row.offset;
    if (row.repeat) {
        third.MinRepeatDistance = row.repeat->first;
        third.MaxRepeatDistance = row.repeat->second;
    }

    if (row.count) spawnAsteroids(row);

    if (c.servicesPtr) {
        // The answer may arrive after this call has returned, so the callback holds the log's
        // address and copies of the texts, not references to locals.
        Log* log = &c.log();
        const std::string success = row.success, failure = row.failure;
        c.services().gameServices().reportProgress(
            *row.achievement, 100.0,
            [log, success, failure](bool ok) { log->info(ok ? success : failure); });
    }
    return true;
}

void Quest::onTriggerEnter2D(GameObject& other) {
    if (other.name() != ObjectNames::Body) return;
    Context& c = ctx();
    const std::string text = milestone();
    GameObject* banner = findNamed(c, ObjectNames::TxtDistance);
    if (!banner) return;
    if (auto* label = banner->getComponent<TextLabel>()) label->text = text;
    TweenParams pop;
    pop.x = 1;
    pop.y = 1;
    pop.time = 0.5f;
    pop.ease = "spring";
    pop.isLocal = true;
    TweenParams away = pop;
    away.x = 0;
    away.y = 0;
    away.delay = 1.0f;
    c.tweens().scaleTo(*banner, pop);
    c.tweens().scaleTo(*banner, away);
    // Off before the row runs, so another contact can't repeat the effects even when the row
    // fails; ButtonsScript::playAgain switches it on again.
    if (auto* trigger = gameObject().getComponent<BoxCollider2D>()) trigger->setEnabled(false);

    static const Row kRows[] = {
        {"50", 1.0f, std::nullopt, "#BCDDFFFF", Vec3{0, 5, 0}, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, &GPGSIds::achievement_50_ft,
         "Successfully reported achievement 50 ft", "Failed to report achievement 50 "},
        {"100", 1.1f, std::nullopt, "#FFB8EEFF", std::nullopt, std::nullopt, Range{1, 2},
         Range{0, 399}, Range{-400, -1}, &GPGSIds::achievement_100_ft,
         "Successfully reported achievement 100 ft", "Failed to report achievement 100 "},
        {"200", 1.2f, Color::white(), "", std::nullopt, std::nullopt, Range{2, 3}, Range{0, 399},
         Range{-500, -1}, &GPGSIds::achievement_200_ft, "Successfully reported achievement 200 ft",
         "Failed to report achievement 200 "},
        {"400", 1.3f, std::nullopt, "#A3A2BFFF", std::nullopt, std::pair{20.0f, 100.0f},
         Range{2, 4}, Range{-200, 199}, Range{-500, -201}, &GPGSIds::achievement_400_ft,
         "Successfully reported achievement 400 ft", "Failed to report achievement 400"},
        {"600", 1.4f, std::nullopt, "#FFB8EEFF", std::nullopt, std::pair{20.0f, 50.0f},
         std::nullopt, std::nullopt, std::nullopt, &GPGSIds::achievement_600_ft,
         "Successfully reported achievement 600 ft", "Failed to report achievement 600"},
    };
    for (const Row& row : kRows) {
        if (text != row.text) continue;
        if (!runRow(row)) return;
        break;
    }
    // Reached for a distance without a row as well, such as 300; a text that doesn't parse leaves
    // the old value.
    if (auto v = parseInt16(text)) General::CurrentDistance = static_cast<int>(*v);
}

}  // namespace tolvaro
