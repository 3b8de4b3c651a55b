#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace tolvaro {

/// Looks a second or two ahead along the figure's swing and flight and says when to press or
/// let go next. The figure is its centre of mass, which flies ballistically and, on the rope,
/// swings on a circle about the rope's ceiling point (the rope plus the reach from the hand to
/// the centre of mass); its outline is a capsule that turns with the rope, or on with the spin
/// it had, in flight. A plan is the current hold or flight, one switch, a second switch, and the
/// first mode again to the horizon; the plans tried are a small grid of those switch times.
/// The best plan is the one that meets nothing for longest and, among those that meet nothing,
/// gets farthest.
class SwingPlanner {
  public:
    /// The figure as it is now. Local quantities are in the frame of the body that holds the
    /// rope (metres, radians counter-clockwise).
    struct Figure {
        Vec2 centre;    // centre of mass of the pieces still attached
        Vec2 velocity;  // of the centre of mass
        float angle = 0;
        float spin = 0;
        Vec2 centreLocal;  // the centre of mass in the rope body's frame
        Vec2 handLocal;    // where the rope is tied on, in that frame
        // The outline: a segment from capsuleTop to capsuleBottom (local) and a radius.
        Vec2 capsuleTop;
        Vec2 capsuleBottom;
        float capsuleRadius = 0;
    };

    /// The rope as it is now and how the game ties it.
    struct Rope {
        bool held = false;
        Vec2 anchor;       // while held: the ceiling point
        float length = 0;  // while held: from the ceiling point to the rope body's origin
        float reelPerFrame = 0;
        float lead = 5;    // a press ties it this far ahead of the rope body's origin
        float height = 5;  // at this height
    };

    struct Box {
        Vec2 min, max;
    };
    struct Circle {
        Vec2 centre;
        float radius = 0;
    };
    /// A rock falling in the view's frame: its offset from the camera, which keeps `lead` ahead
    /// of the rope body, moves on in a straight line.
    struct Rock {
        Vec2 offset;
        Vec2 velocity;  // metres a second
        float radius = 0;
    };

    struct World {
        float gravity = -9.81f;
        float linearDamping = 0;
        float angularDamping = 0;
        float floorTop = -5.2f;
        /// The ceiling's underside: it stops the figure but costs nothing.
        float ceiling = 5.4f;
        std::vector<Box> boxes;
        std::vector<Circle> circles;
        std::vector<Rock> rocks;
    };

    /// The first frames of the chosen plan.
    struct Plan {
        /// Frames from the frame about to run until the switch (0: switch in this frame).
        int switchIn = 0;
        /// Frames from that switch to the one after it (kHorizon: none before the horizon).
        int thenIn = kHorizon;
        /// Whether any plan met nothing over the horizon.
        bool safe = false;
    };

    /// Frames looked ahead; the last plan segment is also checked for this many more.
    static constexpr int kHorizon = 150;
    static constexpr int kTail = 30;
    /// No hold or flight shorter than this many frames (a tap, not a flicker).
    static constexpr int kShortest = 4;
    /// Clearance kept from everything that costs a life, for what the model does not see.
    static constexpr float kMargin = 0.08f;
    /// And more the farther ahead (metres a second): the model strays from the figure slowly.
    static constexpr float kMarginGrowth = 0.05f;

    /// `sinceSwitch`: frames the current hold or flight has lasted. `daring`: going on counts
    /// for more than the lives it costs (for a figure that has been stuck too long). `before`:
    /// the plan chosen last time, from now, which is tried again as it was: a narrow way past a
    /// rock found then is not lost to switch times that only come near it.
    static Plan plan(const Figure& figure, const Rope& rope, const World& world, int sinceSwitch,
                     bool daring = false, Plan before = {kHorizon, kHorizon, false});

    /// One frame of a prediction: the centre of mass and the outline's lowest point.
    struct Sample {
        Vec2 centre;
        float lowest = 0;
    };
    /// Where the figure goes, frame by frame, if the rope is pressed or let go at each of the
    /// given frames from now (in order).
    static std::vector<Sample> predict(const Figure& figure, const Rope& rope, const World& world,
                                       const std::vector<int>& switchAt, int frames);

  private:
    struct Sim;
    static Sim begin(const Figure& figure, const Rope& rope, const World& world);
    struct Outcome;
    static void step(Sim& s, const World& world, float reel, int frames);
    /// Notes what the outline touches now and what that costs.
    static void touch(Sim& s, const World& world);
};

}  // namespace tolvaro
