#include "gameplay/ghost.hpp"

#include <algorithm>
#include <array>

#include "gameplay/run_replay.hpp"
#include "gameplay/run_tracker.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_session.hpp"
#include "platform/io/config.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "state/run_history.hpp"

namespace tolvaro {

namespace {
// The figure's pieces in the replayed scene and their copies here, parents first.
struct Piece {
    const char* own;
    const char* copy;
};
constexpr std::array<Piece, 7> kPieces{{{"Head", "GhostHead"},
                                        {"Head/face", "GhostFace"},
                                        {"Body", "GhostBody"},
                                        {"Player", "GhostPlayer"},
                                        {"Arm2", "GhostArm2"},
                                        {"Leg1", "GhostLeg1"},
                                        {"Leg2", "GhostLeg2"}}};
// Frames of the replay run ahead per frame while the player has not started (a replay of a
// later run of its scene runs the runs before it first), so the first press never waits.
constexpr std::int64_t kPreRollPerFrame = 240;
// The copy stays this long after its own game over, then goes.
constexpr std::int64_t kLingerFrames = 60;
// Behind the figure, nearer than the scenery.
constexpr float kDepthBehind = 0.3f;
// The marker's pole runs from the floor to just under the ceiling.
constexpr float kPoleBottom = -5.2f;
constexpr float kPoleTop = 4.6f;
constexpr float kLabelY = 4.0f;
}  // namespace

Ghost::Ghost() = default;
Ghost::~Ghost() = default;
bool Ghost::showing() const {
    return swinging_;
}

void Ghost::start() {
    Context& c = ctx();
    // A replay (watched, or a ghost's own) shows no ghost of its own.
    enabled_ = !c.session().replaying() && c.config().boolean("ghost.enabled", true);
    tracker_ = c.scene().findObjectOfType<RunTracker>();
    if (!enabled_ || !tracker_) {
        enabled_ = false;
        return;
    }
    prepare();
}

void Ghost::prepare() {
    Context& c = ctx();
    const std::uint64_t seed = c.session().seed();
    std::optional<RunRecord> best = tracker_->sceneBest();
    auto consider = [&](const std::optional<RunRecord>& run) {
        if (run && run->session.seed == seed && (!best || run->distance > best->distance))
            best = run;
    };
    if (c.prefsPtr) {
        RunHistory history(c.prefs());
        if (tracker_->day()) consider(history.dailyBestRun(*tracker_->day()));
        consider(history.bestRun());
    }
    if (best != source_ || !replay_) {
        source_ = best;
        replay_.reset();
        if (source_) {
            try {
                replay_ = std::make_unique<RunReplay>(c, *source_);
            } catch (const std::exception& e) {
                c.log().warning(std::string("ghost: the best run does not replay: ") + e.what());
                source_.reset();
            }
        }
    }
    placeMarker();
}

void Ghost::preRoll(std::int64_t frames) {
    if (!replay_ || !source_) return;
    const std::int64_t ready = source_->start - 1;
    if (replay_->frame() < ready) replay_->stepTo(std::min(ready, replay_->frame() + frames));
}

void Ghost::begin() {
    if (!replay_ || !source_) return;
    // The first press of the best run comes in the frame the player's did.
    preRoll(source_->start);
    if (replay_->frame() != source_->start - 1) {
        replay_.reset();  // the replay ran past its start: this course's ghost is spent
        return;
    }
    replay_->step();
    swinging_ = true;
    pose(true);
}

void Ghost::stop() {
    swinging_ = false;
    if (GameObject* figure = gameObject().findChild("GhostFigure")) figure->setActive(false);
}

void Ghost::lateUpdate() {
    if (!enabled_) return;
    const bool running = tracker_->running();
    if (running && !wasRunning_) {
        begin();
    } else if (!running && wasRunning_) {
        // The player's run is over: the copy goes, and the next run's ghost gets ready.
        stop();
        replay_.reset();
        prepare();
    } else if (swinging_) {
        if (replay_->frame() >= source_->end + kLingerFrames) {
            stop();
        } else {
            replay_->step();
            pose(false);
        }
    } else if (!running) {
        preRoll(kPreRollPerFrame);
    }
    wasRunning_ = running;
}

void Ghost::pose(bool firstFrame) {
    GameObject* figure = gameObject().findChild("GhostFigure");
    if (!figure) return;
    Scene& replayed = replay_->scene();
    if (firstFrame) figure->setActive(true);
    for (const Piece& p : kPieces) {
        GameObject* own = replayed.find(p.own);
        GameObject* copy = figure->findChild(p.copy);
        if (!copy) continue;
        if (!own) {
            copy->setActive(false);
            continue;
        }
        const Vec3 at = own->position();
        copy->setPosition({at.x, at.y, at.z + kDepthBehind});
        copy->setRotation(own->rotation());
        copy->setLocalScale(own->lossyScale());
        if (!firstFrame) continue;
        // Dressed as the replayed figure was, see-through.
        auto* from = own->getComponent<MeshRenderer>();
        auto* to = copy->getComponent<MeshRenderer>();
        if (!from || !to) continue;
        to->slots = from->slots;
        to->materials = from->materials;
        to->sortingOrder = from->sortingOrder - orderBelow;
        for (Material& m : to->materials) {
            m.color = m.color * tint;
            m.color.a *= opacity;
        }
    }
}

void Ghost::placeMarker() {
    GameObject* marker = gameObject().findChild("GhostMarker");
    if (!marker) return;
    marker->setActive(source_.has_value());
    if (!source_) return;
    const float x = static_cast<float>(source_->distance);
    marker->setPosition({x, 0, 0});
    for (const char* name : {"GhostPoleShade", "GhostPole"}) {
        GameObject* pole = marker->findChild(name);
        if (auto* line = pole ? pole->getComponent<LineRenderer>() : nullptr)
            line->points = {{x, kPoleBottom, 0}, {x, kPoleTop, 0}};
    }
    if (GameObject* label = marker->findChild("GhostLabel")) {
        label->setPosition({x, kLabelY, 0});
        if (auto* text = label->getComponent<TextLabel>())
            text->text = "BEST " + std::to_string(source_->distance);
    }
}

}  // namespace tolvaro
