/*
 * Handles what happens when the figure runs into an asteroid, a coin or a heart potion. One
 * component serves all three: the trigger callback lets only the player, head and body objects
 * through, then picks the effect by the name of its own object. The effects change the shared
 * counters in General and bring the hearts and coin label on screen into line with them.
 * CoinPickup is a separate component that hands its object back to the terrain's pool.
 */
#include "gameplay/objects.hpp"

#include "gameplay/game_sound.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/pulse.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "terrain/prefab_manager.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro {

namespace {

GameObject* heart(Context& c) {
    // The name ends in the current life count, so the heart found depends on whether Lives is
    // changed before or after the call.
    return findNamed(c, ObjectNames::HeartPrefix + std::to_string(General::Lives));
}

void tint(GameObject& o, Color color) {
    if (auto* s = o.getComponent<SpriteRenderer>()) s->color = color;
}

}  // namespace

void Objects::onTriggerEnter2D(GameObject& other) {
    const std::string& entering = other.name();
    if (entering != ObjectNames::Player && entering != ObjectNames::Head &&
        entering != ObjectNames::Body)
        return;
    const std::string& own = gameObject().name();
    if (own == ObjectNames::Asteroid) {
        asteroid();
    } else if (own == ObjectNames::Coin) {
        coin();
    } else if (own == ObjectNames::PotionHeart) {
        potion();
    }
}

void Objects::asteroid() {
    Context& c = ctx();
    if (General::Lives > 0) {
        // Looked up before the life is taken: with 3 lives, heart 3 turns black and Lives becomes
        // 2.
        GameObject* h = heart(c);
        if (!h) return;
        tint(*h, Color::black());
        pulseScale(c, *h, 10, 5, 0.3f, 0.2f);
        General::Lives = General::Lives - 1;
    }
    // Tested after the loss, so the hit that takes the last life ends the run at once; the
    // GameOver test keeps later hits from ending it again.
    if (!General::GameOver && General::Lives == 0) {
        if (auto* player = findNamedComponent<PlayerScript>(c, ObjectNames::Player))
            player->DoGameOver();
    }
}

void Objects::coin() {
    Context& c = ctx();
    GameObject& self = gameObject();
    self.setActive(false);
    playOneShot(c, ObjectNames::SoundCoin, self.localPosition(), 1.0f);
    General::CurrentCoinsCollected = saturatingAdd(General::CurrentCoinsCollected, 1);
    auto* label = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins);
    if (!label) return;
    // The label shows this run's coins plus the stored total; the total itself is not changed
    // here.
    label->text =
        std::to_string(saturatingAdd(General::CurrentCoinsCollected, General::TotalCoinsCollected));
    GameObject* icon = findNamed(c, ObjectNames::CoinIcon);
    if (!icon) return;
    pulseScale(c, *icon, 30, 15, 0.2f, 0.2f);
    GameObject* burst = findNamed(c, ObjectNames::ParticleCoins);
    if (!burst) return;
    GameObject& copy = c.scene().instantiate(*burst, self.position(), self.rotation());
    if (auto* ps = copy.getComponent<ParticleSystem>()) ps->play();
}

void Objects::potion() {
    Context& c = ctx();
    GameObject& self = gameObject();
    self.setActive(false);
    playOneShot(c, ObjectNames::SoundHeart, self.localPosition(), 1.0f);
    // Three lives are the most a potion can give; at that count it still vanishes and plays its
    // sound.
    if (General::Lives > 2) return;
    General::Lives = General::Lives + 1;
    // Looked up after the life is added, the reverse of asteroid(): going from 2 to 3 lives turns
    // heart 3 white again.
    GameObject* h = heart(c);
    if (!h) return;
    tint(*h, Color::white());
    pulseScale(c, *h, 10, 5, 0.3f, 0.5f);
    // Back at full lives, the injury particles stop being emitted.
    if (General::Lives == 3) {
        if (auto* injure = findNamedComponent<ParticleSystem>(c, ObjectNames::ParticleInjure))
            injure->setEmissionRate(0);
    }
}

void CoinPickup::onTriggerEnter3D(GameObject&) {
    auto* displayer = ctx().scene().findObjectOfType<Karnwell::TerrainDisplayer>();
    if (!displayer || !displayer->PrefabManager) return;
    displayer->PrefabManager->Pool.Remove(gameObject());
}

}  // namespace tolvaro
