/*
 * Turns Box2D's contact callbacks into lists of object pairs. Each side is found through its
 * fixture's user data, which holds the Collider2D, and a pair with a null on either side is
 * dropped. The objects are kept as weak references, so an entry does not hold an object alive and
 * may have expired by the time it is read.
 */
#include "platform/physics/contact_recorder.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const auto* ca = reinterpret_cast<const Collider2D*>(fa->GetUserData().pointer);
    const auto* cb = reinterpret_cast<const Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    begun_.push_back({ca->gameObject().weak_from_this(), cb->gameObject().weak_from_this(),
                      fa->IsSensor() || fb->IsSensor()});
}

void ContactRecorder::EndContact(b2Contact* contact) {
    if (!stepping_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Triggers report only their entries.
    if (fa->IsSensor() || fb->IsSensor()) return;
    const auto* ca = reinterpret_cast<const Collider2D*>(fa->GetUserData().pointer);
    const auto* cb = reinterpret_cast<const Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    ended_.push_back({ca->gameObject().weak_from_this(), cb->gameObject().weak_from_this()});
}

}  // namespace tolvaro
