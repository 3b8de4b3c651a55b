#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace tolvaro {

/// Callbacks waiting for the main thread. Services never call the game back from inside the call
/// that asked for something: they queue the answer here and Services::poll runs it, so game code
/// is never re-entered. Callers capture weak handles (std::weak_ptr to their object) and check
/// them first, because the object that asked may be gone by the time the answer runs.
class MainThreadQueue final {
  public:
    /// Safe from any thread.
    void post(std::function<void()> callback);
    /// Runs, in order, what was queued before this call; callbacks queued while it runs wait
    /// for the next run, so a callback that asks again cannot spin this one forever.
    void run();
    std::size_t pending() const;
    /// Drops everything queued without running it.
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace tolvaro
