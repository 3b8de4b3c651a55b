/*
 * Registers a mark with at most one object at a time and, on release, withdraws it from that
 * object and from its queue.
 */
#include "platform/core/change_mark.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace tolvaro {

void ChangeMark::watch(GameObject& object) {
    if (watched_ == &object) return;
    unwatch();
    object.addMark(*this);
    watched_ = &object;
}

void ChangeMark::unwatch() {
    if (!watched_) return;
    watched_->removeMark(*this);
    watched_ = nullptr;
}

void ChangeMark::release() {
    unwatch();
    // The queue holds raw pointers, so an entry left behind would dangle once the mark is
    // destroyed.
    if (raised_ && queue_) {
        auto it = std::find(queue_->begin(), queue_->end(), this);
        if (it != queue_->end()) queue_->erase(it);
    }
    raised_ = false;
    queue_ = nullptr;
    owner_ = nullptr;
}

}  // namespace tolvaro
