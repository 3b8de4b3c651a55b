#pragma once

#include <string>

#include "platform/services/cross_promotion.hpp"

namespace tolvaro {

class MainThreadQueue;

/// Cross promotion for tests: each request answers the set click on the next poll, or nothing
/// at all while showing is switched off.
class ScriptedCrossPromotion final : public CrossPromotion {
  public:
    explicit ScriptedCrossPromotion(MainThreadQueue& queue) : queue_(queue) {}

    void showWhenReady(ClosedCallback onClosed) override;

    void setShows(bool shows) { shows_ = shows; }
    void setAnswer(bool imageClicked, std::string imageName);
    int requestCount() const { return requests_; }

  private:
    MainThreadQueue& queue_;
    bool shows_ = true;
    bool clicked_ = false;
    std::string imageName_;
    int requests_ = 0;
};

}  // namespace tolvaro
