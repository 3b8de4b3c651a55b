#include "app/swing_planner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tolvaro {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kNoHit = std::numeric_limits<int>::max();
constexpr int kNever = -1000;
constexpr float kShortestRope = 0.005f;
// Touching since before the plan began: that touch cost its life already.
constexpr int kStillTouching = -2000;
// The floor, and as many hazards and rocks as stand near one figure.
constexpr std::size_t kMostThings = 48;
// A touch that lets go and touches again within this many frames is the same touch (the game's
// own rule for a bouncing figure).
constexpr int kSameTouchFrames = 18;
// Room beyond the margin that makes a pass comfortable: more is worth nothing more.
constexpr float kRoomEnough = 0.3f;
// Metres of distance a metre of that room is worth.
constexpr float kRoomWorth = 10.0f;
// Metres of distance a metre of height (or the speed to climb it) is worth.
constexpr float kEnergyWorth = 1.0f;
// A rock costs a life for each of the pieces it passes through: count it as the worst.
constexpr int kRockCost = 3;

// Switch times tried: the first from now, the second after the first.
constexpr int kFirstSwitch[] = {0, 1, 2, 3, 5, 7, 10, 14, 18, 24, 30, 38, 48, 60, 75, 90};
constexpr int kSecondSwitch[] = {5, 9, 14, 20, 27, 35, 45, 58, 72};
// Near frames are looked at one by one, later ones two at a time: the margin grows faster than
// the model strays in one.
constexpr int kEveryFrameUntil = 12;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}
// Turns a by the rotation whose cosine and sine are r.
Vec2 turn(Vec2 a, Vec2 r) {
    return {a.x * r.x - a.y * r.y, a.x * r.y + a.y * r.x};
}

// The squared distance from p to the segment ab.
float squaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = p - (a + ab * t);
    return dot(d, d);
}

// The distance from the segment ab to the box (0 when it passes through): between a segment and
// a box apart, the nearest points are an end of the one or a corner of the other.
float distanceToBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
    auto inside = [&](Vec2 p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
    if (inside(a) || inside(b)) return 0;
    // Does ab cross one of the box's sides?
    float t0 = 0, t1 = 1;
    bool crosses = true;
    const float from[2] = {a.x, a.y};
    const float delta[2] = {b.x - a.x, b.y - a.y};
    const float low[2] = {lo.x, lo.y};
    const float high[2] = {hi.x, hi.y};
    for (int i = 0; i < 2 && crosses; ++i) {
        if (std::fabs(delta[i]) < 1e-6f) {
            crosses = from[i] >= low[i] && from[i] <= high[i];
            continue;
        }
        float enter = (low[i] - from[i]) / delta[i];
        float leave = (high[i] - from[i]) / delta[i];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        crosses = t0 <= t1;
    }
    if (crosses) return 0;
    auto toBox = [&](Vec2 p) {
        const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
        const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
        return dx * dx + dy * dy;
    };
    float d = std::min(toBox(a), toBox(b));
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}})
        d = std::min(d, squaredDistanceToSegment(corner, a, b));
    return std::sqrt(d);
}

}  // namespace

struct SwingPlanner::Sim {
    Vec2 centre;
    Vec2 velocity;
    Vec2 facing;  // cosine and sine of the rope body's angle
    float spin = 0;
    bool held = false;
    Vec2 anchor;
    float ropeLength = 0;
    int frame = 0;
    // Lives the plan has cost so far, and when it first cost one.
    int cost = 0;
    int firstHit = kNoHit;
    // The least room the plan left between the outline and anything that hurts.
    float clearance = kRoomEnough;
    // Per thing that hurts (the floor first): the last frame the outline touched it.
    std::array<int, kMostThings> lastTouch;
    // Fixed for the figure.
    Vec2 centreLocal;
    Vec2 alongLocal;  // unit vector from the centre of mass to the hand, local
    float reach = 0;  // from the centre of mass to the hand
    Vec2 topLocal, bottomLocal;
    float radius = 0;
    float lead = 0, height = 0;
    // What the damping leaves of the speed and the spin after one frame and after two.
    float damping[2] = {1, 1};
    float spinDamping[2] = {1, 1};

    Vec2 origin() const { return centre - turn(centreLocal, facing); }
    void press() {
        const Vec2 o = origin();
        held = true;
        anchor = {o.x + lead, height};
        ropeLength = length(anchor - o);
    }
};

struct SwingPlanner::Outcome {
    int cost = 0;
    int firstHit = kNoHit;
    float clearance = 0;
    float reached = 0;

    // Fewer lives lost; then a later first loss, which leaves more frames to find a way out;
    // then farther, counting room to spare (up to enough of it) as so much more distance.
    bool betterThan(const Outcome& o) const {
        if (cost != o.cost) return cost < o.cost;
        if (firstHit != o.firstHit) return firstHit > o.firstHit;
        return worth() > o.worth();
    }
    float worth() const { return reached + kRoomWorth * clearance; }
};

void SwingPlanner::step(Sim& s, const World& world, float reel, int frames) {
    const float dt = kStep * static_cast<float>(frames);
    s.velocity.y += world.gravity * dt;
    s.velocity = s.velocity * s.damping[frames - 1];
    bool taut = false;
    if (s.held) {
        // The rope stops the centre going farther than rope plus reach from the ceiling point.
        const float limit = s.ropeLength + s.reach;
        const Vec2 r = s.centre - s.anchor;
        const float d = length(r);
        if (d > 0 && d >= limit - 1e-3f) {
            const Vec2 u = r * (1.0f / d);
            const float out = dot(s.velocity, u);
            if (out > 0) s.velocity = s.velocity - u * out;
            taut = true;
        }
    }
    s.centre = s.centre + s.velocity * dt;
    if (s.held) {
        const float limit = s.ropeLength + s.reach;
        const Vec2 r = s.centre - s.anchor;
        const float d = length(r);
        if (d > limit) s.centre = s.anchor + r * (limit / d);
        if (taut && d > 0) {
            // Hanging from the rope, the figure lies along it and turns with it.
            const Vec2 toAnchor = (s.anchor - s.centre) * (1.0f / d);
            s.facing = turn(toAnchor, {s.alongLocal.x, -s.alongLocal.y});
            s.spin = cross(r, s.velocity) / (d * d);
        }
        // The game reels in without a bound; the physics keeps the rope a hair long.
        s.ropeLength = std::max(s.ropeLength - reel * static_cast<float>(frames), kShortestRope);
    }
    // The floor and the ceiling are solid: the figure slides along them.
    const Vec2 a = turn(s.topLocal - s.centreLocal, s.facing);
    const Vec2 b = turn(s.bottomLocal - s.centreLocal, s.facing);
    const float below = s.centre.y + std::min(a.y, b.y) - s.radius - world.floorTop;
    if (below < 0) {
        s.centre.y -= below;
        s.velocity.y = std::max(s.velocity.y, 0.0f);
    }
    const float above = s.centre.y + std::max(a.y, b.y) + s.radius - world.ceiling;
    if (above > 0) {
        s.centre.y -= above;
        s.velocity.y = std::min(s.velocity.y, 0.0f);
    }
    if (!taut) {
        // A small turn: its cosine and sine to well within a millimetre of the figure's reach.
        const float turned = s.spin * dt;
        s.facing = turn(s.facing, {1 - turned * turned / 2, turned - turned * turned * turned / 6});
        s.spin *= s.spinDamping[frames - 1];
    }
    s.frame += frames;
}

void SwingPlanner::touch(Sim& s, const World& world) {
    const Vec2 a = s.centre + turn(s.topLocal - s.centreLocal, s.facing);
    const Vec2 b = s.centre + turn(s.bottomLocal - s.centreLocal, s.facing);
    const float t = static_cast<float>(s.frame) * kStep;
    const float r = s.radius + kMargin + kMarginGrowth * t;
    std::size_t thing = 0;
    // `gap`: how far the outline, grown by the margin, keeps from the thing (below 0: touching).
    auto contact = [&](float gap, int cost) {
        if (thing >= kMostThings) return;
        int& last = s.lastTouch[thing++];
        if (gap >= 0) {
            // Leaving what it touched at the start, the figure has no room to lose yet.
            if (last == kStillTouching) {
                if (gap >= kRoomEnough) last = kNever;
            } else {
                s.clearance = std::min(s.clearance, gap);
            }
            return;
        }
        if (last == kStillTouching) return;
        if (s.frame - last > kSameTouchFrames) {
            s.cost += cost;
            s.firstHit = std::min(s.firstHit, s.frame);
        }
        last = s.frame;
        s.clearance = std::min(s.clearance, 0.0f);
    };
    contact(std::min(a.y, b.y) - r - world.floorTop, 1);
    for (const Box& box : world.boxes) contact(distanceToBox(a, b, box.min, box.max) - r, 1);
    for (const Circle& c : world.circles)
        contact(std::sqrt(squaredDistanceToSegment(c.centre, a, b)) - c.radius - r, 1);
    if (world.rocks.empty()) return;
    const float cameraX = s.origin().x + s.lead;
    for (const Rock& rock : world.rocks) {
        const Vec2 at{cameraX + rock.offset.x + rock.velocity.x * t,
                      rock.offset.y + rock.velocity.y * t};
        contact(std::sqrt(squaredDistanceToSegment(at, a, b)) - rock.radius - r, kRockCost);
    }
}

SwingPlanner::Sim SwingPlanner::begin(const Figure& figure, const Rope& rope, const World& world) {
    Sim start;
    const float linear = 1.0f / (1.0f + kStep * world.linearDamping);
    const float angular = 1.0f / (1.0f + kStep * world.angularDamping);
    start.damping[0] = linear;
    start.damping[1] = linear * linear;
    start.spinDamping[0] = angular;
    start.spinDamping[1] = angular * angular;
    start.centre = figure.centre;
    start.velocity = figure.velocity;
    start.facing = {std::cos(figure.angle), std::sin(figure.angle)};
    start.spin = figure.spin;
    start.held = rope.held;
    start.anchor = rope.anchor;
    start.ropeLength = std::max(rope.length, kShortestRope);
    start.centreLocal = figure.centreLocal;
    const Vec2 along = figure.handLocal - figure.centreLocal;
    start.reach = length(along);
    start.alongLocal = start.reach > 0 ? along * (1.0f / start.reach) : Vec2{0, 1};
    start.topLocal = figure.capsuleTop;
    start.bottomLocal = figure.capsuleBottom;
    start.radius = figure.capsuleRadius;
    start.lead = rope.lead;
    start.height = rope.height;
    return start;
}

std::vector<SwingPlanner::Sample> SwingPlanner::predict(const Figure& figure, const Rope& rope,
                                                        const World& world,
                                                        const std::vector<int>& switchAt,
                                                        int frames) {
    Sim s = begin(figure, rope, world);
    std::vector<Sample> out;
    std::size_t next = 0;
    while (s.frame < frames) {
        if (next < switchAt.size() && switchAt[next] == s.frame) {
            if (s.held) {
                s.held = false;
            } else {
                s.press();
            }
            ++next;
            continue;
        }
        step(s, world, rope.reelPerFrame, 1);
        const Vec2 a = s.centre + turn(s.topLocal - s.centreLocal, s.facing);
        const Vec2 b = s.centre + turn(s.bottomLocal - s.centreLocal, s.facing);
        out.push_back({s.centre, std::min(a.y, b.y) - s.radius});
    }
    return out;
}

SwingPlanner::Plan SwingPlanner::plan(const Figure& figure, const Rope& rope, const World& world,
                                      int sinceSwitch, bool daring, Plan before) {
    Sim start = begin(figure, rope, world);
    const float reel = rope.reelPerFrame;
    // What the figure touches already is a touch going on: it cost its life before.
    start.lastTouch.fill(kNever);
    touch(start, world);
    for (int& last : start.lastTouch)
        if (last == start.frame) last = kStillTouching;
    start.cost = 0;
    start.firstHit = kNoHit;
    start.clearance = kRoomEnough;

    auto run = [&](Sim& s, int until) {
        while (s.frame < until) {
            step(s, world, reel, s.frame < kEveryFrameUntil ? 1 : std::min(2, until - s.frame));
            touch(s, world);
        }
    };
    auto toggle = [](Sim& s) {
        if (s.held) {
            s.held = false;
        } else {
            s.press();
        }
    };
    // The last stretch: to the horizon as it is, then a little longer on the rope (pressing if
    // in flight), so that a plan ending in a fall it cannot come back from costs what it will.
    auto finish = [&](Sim s) {
        run(s, kHorizon);
        Outcome o;
        // Speed and height are distance still to come: a swing can turn them into flight.
        o.reached = s.centre.x + (dot(s.velocity, s.velocity) / 2 / -world.gravity + s.centre.y -
                                  world.floorTop) *
                                     kEnergyWorth;
        if (!s.held) s.press();
        run(s, kHorizon + kTail);
        o.cost = s.cost;
        o.firstHit = s.firstHit;
        o.clearance = s.clearance;
        return o;
    };

    Outcome best;
    best.cost = std::numeric_limits<int>::max();
    best.reached = -std::numeric_limits<float>::max();
    Plan chosen;
    chosen.switchIn = kHorizon;
    auto consider = [&](const Outcome& o, int switchIn, int thenIn) {
        if (daring ? o.worth() > best.worth() : o.betterThan(best)) {
            best = o;
            chosen.switchIn = switchIn;
            chosen.thenIn = thenIn;
        }
    };

    // The grid of switch times, and the last plan's own.
    auto withOwn = [](std::vector<int> times, int own) {
        if (own > 0 && own < kHorizon && std::find(times.begin(), times.end(), own) == times.end())
            times.insert(std::upper_bound(times.begin(), times.end(), own), own);
        return times;
    };
    const std::vector<int> firsts =
        withOwn({std::begin(kFirstSwitch), std::end(kFirstSwitch)}, before.switchIn);
    const int earliest = std::max(0, kShortest - sinceSwitch);
    Sim a = start;
    for (int first : firsts) {
        if (first < earliest) continue;
        run(a, first);
        // Costs only grow along a plan: a start that already costs more cannot win.
        if (a.cost > best.cost) break;
        Sim b = a;
        toggle(b);
        const std::vector<int> seconds =
            withOwn({std::begin(kSecondSwitch), std::end(kSecondSwitch)},
                    first == before.switchIn ? before.thenIn : 0);
        for (int second : seconds) {
            const int at = first + second;
            if (at >= kHorizon) break;
            run(b, at);
            if (b.cost > best.cost) break;
            Sim c = b;
            toggle(c);
            consider(finish(c), first, second);
        }
        consider(finish(b), first, kHorizon);
    }
    consider(finish(a), kHorizon, kHorizon);
    chosen.safe = best.cost == 0;
    return chosen;
}

}  // namespace tolvaro
