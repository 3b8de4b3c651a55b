#include "gameplay/game_script.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/background_layer.hpp"
#include "gameplay/game_sound.hpp"
#include "gameplay/ragdoll.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "state/general.hpp"
#include "state/leaderboard_best.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro {

namespace {
// The rope attaches this far ahead of the player, at the ceiling's height.
constexpr float kRopeLead = 5.0f;
constexpr float kRoofHeight = 5.0f;
// The game-over panel waits this high above the view, and slides there in this long.
constexpr float kPanelParkedY = 500.0f;
constexpr float kPanelSlideSeconds = 0.5f;

// The press that starts a run from the start panel sends the panel away as its PLAY does, so
// the field is clear from the first swing. A slide PLAY has just begun gives way to this one,
// and its reset with it: that would stop the run this press has started.
void sendStartPanelAway(Context& c) {
    GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
    if (!panel || panel->localPosition().y >= kPanelParkedY) return;
    TweenParams up;
    up.y = kPanelParkedY;
    up.time = kPanelSlideSeconds;
    up.ease = "linear";
    up.isLocal = true;
    c.tweens().moveTo(*panel, up);
}
}  // namespace

float GameScript::distanceFactor(int currentDistance) {
    if (currentDistance < 50) return 1.0f;
    if (currentDistance < 200) return 1.5f;
    if (currentDistance < 400) return 2.0f;
    if (currentDistance < 600) return 3.0f;
    return 4.0f;
}

float GameScript::ropeVelocityFor(float r, float current) {
    if (r > 50) return 0.02f;
    if (r > 40) return 0.04f;
    if (r > 25) return 0.06f;
    if (r > 10) return 0.1f;
    return current;
}

void GameScript::awake() {
    RopeVelocity = static_cast<float>(ctx().time().screenHeight) / 7000.0f;
}

DistanceJoint2D* GameScript::rope() const {
    GameObject* p = Player.get();
    if (!p) return nullptr;
    // Components are never taken off an object, so the first joint found stays the first.
    if (!rope_ || p->id() != ropeOwner_) {
        rope_ = p->getComponent<DistanceJoint2D>();
        ropeOwner_ = p->id();
    }
    return rope_;
}

float GameScript::playerX() const {
    GameObject* p = Player.get();
    return p ? p->position().x : 0.0f;
}

void GameScript::start() {
    Context& c = ctx();
    mouseDown = false;
    General::GameOver = false;
    General::ExtraLive = true;

    line_ = gameObject().addComponent<LineRenderer>();
    line_->material.shader = ObjectNames::ShaderDiffuse;
    line_->startColor = Color::white();
    line_->endColor = Color::white();
    line_->startWidth = 0.05f;
    line_->endWidth = 0.05f;
    line_->setPositionCount(2);
    // A dark pixel edge keeps the thin white rope visible on every sky.
    line_->outlineColor = Color{0.094f, 0.078f, 0.145f, 1};

    LoadPlayerInfo();

    GameObject* player = findNamed(c, ObjectNames::Player);
    GameObject* roof = findNamed(c, ObjectNames::Roof);
    Player.reset(player ? player->handle() : nullptr);
    Roof.reset(roof ? roof->handle() : nullptr);
    if (!player || !roof) return;

    if (DistanceJoint2D* joint = rope()) {
        joint->setConnectedAnchor({player->position().x, 4.0f});
        joint->setDistance(Vec3::distance(roof->position(), player->position()));
        joint->setEnabled(true);
    } else {
        c.log().error("'Player' has no rope (DistanceJoint2D)");
        return;
    }

    if (auto* coins = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins))
        coins->text = std::to_string(General::TotalCoinsCollected);
    else
        return;

    if (!Ragdoll::setSimulated(c, false)) return;
    GameObject* head = findNamed(c, ObjectNames::Head);
    if (!head) return;
    head->setPosition({0, 2, 0});

    auto* displayer = findNamedComponent<Karnwell::TerrainDisplayer>(c, ObjectNames::Karnwell);
    if (!displayer) return;
    if (!displayer->PrefabRules || displayer->PrefabRules->size() < 3) {
        c.log().error("the terrain displayer needs at least three placement rules");
        return;
    }
    auto& rules = *displayer->PrefabRules;
    rules[0].MinRepeatDistance = 20;
    rules[0].MaxRepeatDistance = 100;
    rules[1].MinRepeatDistance = 10;
    rules[1].MaxRepeatDistance = 200;
    rules[2].Offset = {0, 50, 0};
}

void GameScript::onPointerDown() {
    Context& c = ctx();
    if (General::HoldToStart) {
        if (GameObject* hand = findNamed(c, ObjectNames::Hand)) {
            TweenParams shrink;
            shrink.x = 0;
            shrink.y = 0;
            shrink.time = 0.1f;
            shrink.ease = "spring";
            c.tweens().scaleTo(*hand, shrink);
        } else {
            return;
        }
        General::HoldToStart = false;
        General::GameOver = false;
        sendStartPanelAway(c);
        if (!Ragdoll::setSimulated(c, true)) return;
        General::CurrentDistance = 0;
    }
    if (General::GameOver) return;
    mouseDown = true;
    GameObject* roof = Roof.get();
    GameObject* player = Player.get();
    if (!roof || !player) return;
    const float px = player->position().x;
    roof->setPosition({px + kRopeLead, kRoofHeight, 0});
    playOneShot(c, soundClick, gameObject().position(), 1.0f);
    if (DistanceJoint2D* joint = rope()) {
        joint->setConnectedAnchor({px + kRopeLead, kRoofHeight});
        joint->setDistance(Vec3::distance(roof->position(), player->position()));
        joint->setEnabled(true);
    }
}

void GameScript::onPointerUp() {
    mouseDown = false;
    GameObject* roof = Roof.get();
    GameObject* player = Player.get();
    if (!roof || !player) return;
    roof->setPosition({player->position().x + kRopeLead, kRoofHeight, 0});
    if (DistanceJoint2D* joint = rope()) joint->setEnabled(false);
    if (line_) line_->setPositionCount(0);
}

void GameScript::update() {
    Context& c = ctx();
    GameObject* player = Player.get();
    if (!player) return;
    const float px = player->position().x;
    if (GameObject* cam = findNamed(c, ObjectNames::MainCamera)) {
        cam->setPosition({px + kRopeLead, 0, -10});
    } else {
        return;
    }
    if (GameObject* floor = findNamed(c, ObjectNames::Floor)) {
        floor->setPosition({px + kRopeLead, -5.2f, 0});
    } else {
        return;
    }
    if (auto* score = findNamedComponent<TextLabel>(c, ObjectNames::TextScore)) {
        // Once a run has ended the distance stays the one it ended at, as the panel shows it,
        // however far the figure is flung on; the start panel's figure is still followed.
        const bool runEnded = General::GameOver && !General::HoldToStart;
        // A body flung out of all range still shows a number (the cast of one is undefined).
        const double metres =
            std::isfinite(px) ? std::clamp(std::trunc(double{px}), -1e15, 1e15) : 0;
        if (!runEnded) score->text = std::to_string(static_cast<long long>(metres));
    } else {
        return;
    }
    if (auto* bg = findNamedComponent<background_layer>(c, ObjectNames::BackgroundLayer)) {
        bg->speed = px / 10000.0f;
    } else {
        return;
    }
    if (!mouseDown) return;
    if (!General::GameOver) {
        const float smooth = c.time().smoothDeltaTime;
        const float rate = smooth > 0 ? 1.0f / smooth : 0.0f;
        RopeVelocity = ropeVelocityFor(rate, RopeVelocity);
        const float factor = distanceFactor(General::CurrentDistance);
        if (DistanceJoint2D* joint = rope())
            joint->setDistance(joint->distance() - factor * RopeVelocity);
    }
    // A rope still held when the run ends still holds the figure: drawn frozen, it would hang
    // from the ceiling to where the figure no longer is.
    if (line_ && Roof) {
        line_->setPositionCount(2);
        line_->setPosition(0, Roof->position());
        line_->setPosition(1, player->position());
    }
}

void GameScript::LoadPlayerInfo() {
    LeaderboardBest::loadLocalBest(ctx());
}

}  // namespace tolvaro
