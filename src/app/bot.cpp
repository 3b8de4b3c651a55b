#include "app/bot.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "gameplay/asteroid_warning.hpp"
#include "gameplay/game_script.hpp"
#include "gameplay/player_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/circle_collider_2d.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"

namespace tolvaro {

namespace {
// Let go for at least this many frames before grabbing again.
constexpr std::int64_t kMinFlyFrames = 4;
// After tapping the revive, give its video this long to end before playing again instead.
constexpr std::int64_t kReviveWaitFrames = 1200;
// What lies farther ahead than a plan can reach, or behind the figure, is left out of it.
constexpr float kLookBehind = 4;
constexpr float kLookAhead = 30;
// This long without a metre of headway (hanging where every way on looks like it hurts), it
// takes the way that gets on.
constexpr std::int64_t kStuckFrames = 240;
constexpr float kHeadway = 1;
// Twice that long, it is wedged where the plan sees no way on (lying against a block that the
// rope pulls it into): it pulls on the rope for this long, lets go for this long, and again,
// which drags the figure up the block and over.
constexpr std::int64_t kWedgedFrames = 2 * kStuckFrames;
constexpr std::int64_t kTugFrames = 150;
constexpr std::int64_t kSlackFrames = 20;
// A hazard the figure stays on goes on hurting. Just hurt and lying on the spikes, it holds on
// to be reeled up off them; hurt this long ago and hanging where it was hit (the rope pulling it
// into a spiked block), it lets go for a while and falls away.
constexpr std::int64_t kHurtFrames = 30;
constexpr std::int64_t kFallAwayFrames = 60;
// "Player" this close above the floor's top: the figure lies or stands on the spikes.
constexpr float kLowAboveFloor = 2.5f;
// Past the distance it plays to, it drops the figure from this high, or from wherever the rope
// got it in this long, and gives it this long to land.
constexpr float kDropHeight = 1;
constexpr std::int64_t kLongestTug = 180;
constexpr std::int64_t kFallFrames = 60;
// A fresh plan at least this often.
constexpr std::int64_t kReplanFrames = 4;

// The revive button has popped up on the panel (it stays at zero scale while no video is ready).
bool reviveOffered(Engine& engine) {
    if (!General::ExtraLive) return false;
    GameObject* button = engine.scene().find(ObjectNames::ExtraLive);
    return button && button->localScale().x > 0.01f;
}

b2Body* bodyOf(GameObject* o) {
    auto* rb = o ? o->getComponent<RigidBody2D>() : nullptr;
    return rb ? rb->body() : nullptr;
}

Vec2 vec(b2Vec2 v) {
    return {v.x, v.y};
}

// Where a fixture is now, also when its body is out of the broad phase (switched off).
b2AABB boundsOf(const b2Fixture& fx) {
    b2AABB box;
    fx.GetShape()->ComputeAABB(&box, fx.GetBody()->GetTransform(), 0);
    return box;
}

// The limbs that come off stay in the figure while their hinge holds.
bool attached(GameObject& piece) {
    if (piece.name() == ObjectNames::Head || piece.name() == ObjectNames::Player) return true;
    auto* hinge = piece.getComponent<HingeJoint2D>();
    return hinge && hinge->isActiveAndEnabled();
}

// The figure as the planner sees it; false while it has no bodies in the simulation.
bool readFigure(Engine& engine, GameObject& player, SwingPlanner::Figure& f) {
    b2Body* root = bodyOf(&player);
    if (!root) return false;
    float mass = 0;
    b2Vec2 centre(0, 0), momentum(0, 0);
    for (const char* name : {ObjectNames::Head, ObjectNames::Body, ObjectNames::Player,
                             ObjectNames::Arm2, ObjectNames::Leg1, ObjectNames::Leg2}) {
        GameObject* piece = engine.scene().find(name);
        b2Body* b = bodyOf(piece);
        if (!b || !attached(*piece)) continue;
        centre += b->GetMass() * b->GetWorldCenter();
        momentum += b->GetMass() * b->GetLinearVelocity();
        mass += b->GetMass();
    }
    if (mass <= 0) return false;
    f.centre = vec((1 / mass) * centre);
    f.velocity = vec((1 / mass) * momentum);
    f.angle = root->GetAngle();
    f.spin = root->GetAngularVelocity();
    f.centreLocal = vec(root->GetLocalPoint((1 / mass) * centre));
    if (auto* rope = player.getComponent<DistanceJoint2D>()) {
        const Vec3 s = player.lossyScale();
        f.handLocal = {rope->anchor.x * s.x, rope->anchor.y * s.y};
    }
    // The outline that costs lives, as a capsule along the body that holds every corner of it.
    std::vector<b2Vec2> corners;
    for (b2Fixture* fx = root->GetFixtureList(); fx; fx = fx->GetNext()) {
        if (fx->IsSensor() || fx->GetShape()->GetType() != b2Shape::e_polygon) continue;
        const auto* poly = static_cast<const b2PolygonShape*>(fx->GetShape());
        corners.insert(corners.end(), poly->m_vertices, poly->m_vertices + poly->m_count);
    }
    if (corners.empty()) return false;
    b2Vec2 lo = corners[0], hi = corners[0];
    for (const b2Vec2& c : corners) {
        lo = b2Min(lo, c);
        hi = b2Max(hi, c);
    }
    const float halfWidth = (hi.x - lo.x) / 2;
    const float cx = (hi.x + lo.x) / 2;
    const float top = std::max(hi.y - halfWidth, (hi.y + lo.y) / 2);
    const float bottom = std::min(lo.y + halfWidth, (hi.y + lo.y) / 2);
    float radius = 0;
    for (const b2Vec2& c : corners) {
        const float y = std::clamp(c.y, bottom, top);
        radius = std::max(radius, std::hypot(c.x - cx, c.y - y));
    }
    f.capsuleTop = {cx, top};
    f.capsuleBottom = {cx, bottom};
    f.capsuleRadius = radius;
    return true;
}

// Whatever costs a life near the figure: the placed hazards' colliders.
void readHazards(Engine& engine, float fromX, float toX, SwingPlanner::World& w) {
    GameObject* manager = engine.scene().find("Prefab Manager");
    if (!manager) return;
    for (const auto& child : manager->children()) {
        if (!child->activeInHierarchy() || PlayerScript::isHarmless(child->name())) continue;
        auto* collider = child->getComponent<Collider2D>();
        b2Fixture* fx = collider ? collider->fixture() : nullptr;
        if (!fx || fx->IsSensor()) continue;
        const b2AABB box = boundsOf(*fx);
        if (box.upperBound.x < fromX || box.lowerBound.x > toX) continue;
        if (fx->GetShape()->GetType() == b2Shape::e_circle) {
            w.circles.push_back({vec(box.GetCenter()), box.GetExtents().x});
        } else {
            w.boxes.push_back({vec(box.lowerBound), vec(box.upperBound)});
        }
    }
}
}  // namespace

void Bot::readRocks(Engine& engine, Vec3 camera) {
    const std::int64_t frame = engine.clock().frameCount;
    if (frame == rocksReadAt_) return;
    rocksReadAt_ = frame;
    std::vector<SeenRock> seen;
    falling_.clear();
    GameObject* canvas = engine.scene().find(ObjectNames::Canvas);
    if (!canvas) {
        rocks_.clear();
        return;
    }
    // The signs say where each rock dropped will fall and when: a rock still waiting for its
    // turn is planned for as the straight line it will take, from the moment it sets off.
    std::vector<const AsteroidWarning*> signs;
    for (const auto& child : canvas->children())
        if (auto* sign = child->getComponent<AsteroidWarning>(); sign && sign->rock())
            signs.push_back(sign);
    for (const auto& child : canvas->children()) {
        if (child->name() != ObjectNames::Asteroid || !child->activeInHierarchy()) continue;
        auto* circle = child->getComponent<CircleCollider2D>();
        if (!circle) continue;
        const Vec3 centre = child->transformPoint({circle->offset().x, circle->offset().y, 0});
        const Vec2 offset{centre.x - camera.x, centre.y - camera.y};
        const Vec3 local = child->localPosition();
        const float radius = circle->radius() * std::fabs(child->lossyScale().x);
        seen.push_back({child->id(), offset, local});
        const auto sign = std::find_if(signs.begin(), signs.end(), [&](const AsteroidWarning* s) {
            return s->rock() == child.get();
        });
        if (sign != signs.end() && (*sign)->fall().duration > 0) {
            const AsteroidWarning::Fall& fall = (*sign)->fall();
            const Vec3 from = canvas->transformPoint({fall.from.x, fall.from.y, 0});
            const Vec3 to = canvas->transformPoint({fall.to.x, fall.to.y, 0});
            const Vec2 velocity = Vec2{to.x - from.x, to.y - from.y} * (1 / fall.duration);
            const float wait = static_cast<float>(
                std::max(0.0, (*sign)->droppedAt() + fall.delay - engine.clock().time));
            falling_.push_back({offset - velocity * wait, velocity, radius});
            continue;
        }
        for (const SeenRock& before : rocks_) {
            if (before.id != child->id()) continue;
            // Resting where it was dropped, waiting for its turn: out of reach above.
            if (before.local == local) break;
            falling_.push_back({offset, (offset - before.offset) * 60.0f, radius});
            break;
        }
    }
    rocks_ = std::move(seen);
}

bool Bot::look(Engine& engine, SwingPlanner::Figure& figure, SwingPlanner::Rope& r,
               SwingPlanner::World& w) {
    GameObject* player = engine.scene().find(ObjectNames::Player);
    if (!player || !readFigure(engine, *player, figure)) return false;
    GameObject* camera = engine.scene().find(ObjectNames::MainCamera);
    GameObject* roof = engine.scene().find(ObjectNames::Roof);
    GameObject* floor = engine.scene().find(ObjectNames::Floor);
    auto* rope = player->getComponent<DistanceJoint2D>();
    if (!camera || !roof || !floor || !rope) return false;

    r.held = rope->isActiveAndEnabled();
    r.anchor = rope->connectedAnchor();
    r.length = rope->distance();
    r.lead = camera->position().x - player->position().x;
    r.height = roof->position().y;
    if (auto* game = gameScript(engine)) {
        const float smooth = engine.clock().smoothDeltaTime;
        r.reelPerFrame =
            GameScript::distanceFactor(General::CurrentDistance) *
            GameScript::ropeVelocityFor(smooth > 0 ? 1 / smooth : 0, game->RopeVelocity);
    }

    b2Body* root = bodyOf(player);
    w.gravity = root->GetWorld()->GetGravity().y;
    w.linearDamping = root->GetLinearDamping();
    w.angularDamping = root->GetAngularDamping();
    if (auto* c = floor->getComponent<Collider2D>(); c && c->fixture())
        w.floorTop = boundsOf(*c->fixture()).upperBound.y;
    if (auto* c = roof->getComponent<Collider2D>(); c && c->fixture())
        w.ceiling = boundsOf(*c->fixture()).lowerBound.y;
    readHazards(engine, figure.centre.x - kLookBehind, figure.centre.x + kLookAhead, w);
    readRocks(engine, camera->position());
    w.rocks = falling_;
    return true;
}

void Bot::think(Engine& engine) {
    const std::int64_t frame = engine.clock().frameCount + 1;  // the frame about to run
    GameObject* player = engine.scene().find(ObjectNames::Player);
    if (!player) return;

    auto press = [&] { this->press(engine, frame); };
    auto release = [&] { this->release(engine, frame); };
    if (General::Lives < lives_) hurtAt_ = frame;
    lives_ = General::Lives;

    GameObject* panel = engine.scene().find(ObjectNames::GameOverPanel);
    const float panelY = panel ? panel->localPosition().y : 500.0f;
    const bool panelShown = std::fabs(panelY) < 1;
    const bool panelMoving = !panelShown && panelY < 499;
    if (panelShown || panelMoving || (General::GameOver && !General::HoldToStart)) {
        if (holding_) release();
        if (!panelShown) {
            reviveTapped_ = false;
            return;
        }
        // A revive on offer is taken once per panel; its video runs before the panel leaves.
        if (!reviveTapped_ && frame - clickedAt_ > 60 && reviveOffered(engine)) {
            engine.inject({InputEvent::Type::ClickObject, {}, ObjectNames::ExtraLive});
            clickedAt_ = frame;
            reviveTapped_ = true;
            ++revivesTapped_;
            return;
        }
        // The button hides when its video ends; a revive takes the panel away at once.
        if (reviveTapped_ && reviveOffered(engine) && frame - clickedAt_ < kReviveWaitFrames)
            return;
        // Play again from the panel, no faster than a player would.
        if (frame - clickedAt_ > 60) {
            engine.inject({InputEvent::Type::ClickObject, {}, "textStart"});
            clickedAt_ = frame;
        }
        return;
    }
    if (General::HoldToStart) {
        bestX_ = player->position().x;
        progressAt_ = frame;
        if (holding_) {
            release();
        } else if (frame - switchedAt_ >= kMinFlyFrames) {
            press();
        }
        return;
    }

    if (const float x = player->position().x; x > bestX_ + kHeadway) {
        bestX_ = x;
        progressAt_ = frame;
    }
    if (player->position().x > runMetres_) {
        // Far enough: reeled up high and dropped onto the spikes, again and again, each landing
        // a new touch.
        const bool high = player->position().y > kDropHeight;
        if (holding_ ? high || frame - switchedAt_ > kLongestTug
                     : frame - switchedAt_ > kFallFrames) {
            if (holding_) {
                release();
            } else {
                press();
            }
        }
        return;
    }
    if (const std::int64_t since = frame - hurtAt_;
        since > 0 && since <= kFallAwayFrames + kHurtFrames) {
        GameObject* floor = engine.scene().find(ObjectNames::Floor);
        const bool low = floor && player->position().y < floor->position().y + kLowAboveFloor;
        if (low) {
            if (!holding_) press();
            return;
        }
        if (since > kHurtFrames && progressAt_ < hurtAt_) {
            if (holding_) release();
            return;
        }
    }
    if (const std::int64_t wedged = frame - progressAt_ - kWedgedFrames; wedged > 0) {
        const bool pull = wedged % (kTugFrames + kSlackFrames) < kTugFrames;
        if (pull && !holding_) press();
        if (!pull && holding_) release();
        return;
    }
    // Rocks are followed every frame, to see them move.
    const std::size_t fallingBefore = falling_.size();
    if (GameObject* camera = engine.scene().find(ObjectNames::MainCamera))
        readRocks(engine, camera->position());
    // A plan holds for a few frames: its switch comes at the frame it named. A rock that
    // starts to fall, or a switch just made, calls for a fresh one at once.
    const bool due = frame - plannedAt_ >= kReplanFrames || falling_.size() != fallingBefore ||
                     switchedAt_ == frame - 1 || switchAt_ < frame;
    SwingPlanner::Figure figure;
    SwingPlanner::Rope r;
    SwingPlanner::World w;
    if (due && look(engine, figure, r, w)) {
        r.held = holding_;
        const int since = static_cast<int>(std::min<std::int64_t>(frame - switchedAt_, 1000));
        const bool stuck = frame - progressAt_ > kStuckFrames;
        // The last plan, from now: its first switch to come, or its second if the first is made.
        SwingPlanner::Plan before;
        if (switchAt_ >= frame) {
            before.switchIn = static_cast<int>(switchAt_ - frame);
            before.thenIn = static_cast<int>(thenAt_ - switchAt_);
        } else if (thenAt_ >= frame) {
            before.switchIn = static_cast<int>(thenAt_ - frame);
        }
        const SwingPlanner::Plan plan = SwingPlanner::plan(figure, r, w, since, stuck, before);
        plannedAt_ = frame;
        switchAt_ = frame + plan.switchIn;
        thenAt_ = switchAt_ + plan.thenIn;
    }
    if (frame >= switchAt_) {
        if (holding_) {
            release();
        } else {
            press();
        }
    }
}

void Bot::press(Engine& engine, std::int64_t frame) {
    engine.inject({InputEvent::Type::PointerDown, kPressPoint, {}});
    holding_ = true;
    switchedAt_ = frame;
}

void Bot::release(Engine& engine, std::int64_t frame) {
    engine.inject({InputEvent::Type::PointerUp, {}, {}});
    holding_ = false;
    switchedAt_ = frame;
}

GameScript* Bot::gameScript(Engine& engine) {
    if (auto owner = gameScriptOwner_.lock(); owner && !owner->isDestroyed())
        if (auto* game = owner->getComponent<GameScript>()) return game;
    auto* game = engine.scene().findObjectOfType<GameScript>();
    gameScriptOwner_ = game ? game->gameObject().weak_from_this() : std::weak_ptr<GameObject>{};
    return game;
}

}  // namespace tolvaro
