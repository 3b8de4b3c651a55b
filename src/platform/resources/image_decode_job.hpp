#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/resources/image_decoder.hpp"

namespace tolvaro {

/// One picture decoded on a thread of its own, so that the frame that receives it never waits
/// for it: the owner checks isDone() once a frame. Where there are no threads (the browser
/// build) the decode runs at once, still within its budget.
class ImageDecodeJob final {
  public:
    ImageDecodeJob(std::string bytes, DecodeLimits limits, DecodeBudget budget = DecodeBudget{});
    /// Cuts a running decode off and waits for it: that ends within one read of the decoder.
    ~ImageDecodeJob();
    ImageDecodeJob(const ImageDecodeJob&) = delete;
    ImageDecodeJob& operator=(const ImageDecodeJob&) = delete;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// Blocks until done: for tests and tools, never for a frame.
    void wait() const { done_.wait(false, std::memory_order_acquire); }
    /// The picture once done; nullopt before, and when it was refused or did not decode.
    std::optional<Image> take();

  private:
    void run();

    std::string bytes_;
    DecodeLimits limits_;
    DecodeBudget budget_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::optional<Image> result_;
    std::thread thread_;
};

}  // namespace tolvaro
