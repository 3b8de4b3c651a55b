#include "platform/resources/image_decode_job.hpp"

#include <SDL.h>

namespace tolvaro {

ImageDecodeJob::ImageDecodeJob(std::string bytes, DecodeLimits limits, DecodeBudget budget)
    : bytes_(std::move(bytes)), limits_(limits), budget_(budget) {
    budget_.cancel = &cancel_;
#ifdef __EMSCRIPTEN__
    run();
#else
    thread_ = std::thread([this] {
        run();
        // SDL keeps its error text per thread; a thread it did not start must free it itself.
        SDL_TLSCleanup();
    });
#endif
}

ImageDecodeJob::~ImageDecodeJob() {
    cancel_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void ImageDecodeJob::run() {
    result_ = ImageDecoder::decode(bytes_, limits_, budget_);
    bytes_.clear();
    bytes_.shrink_to_fit();
    done_.store(true, std::memory_order_release);
    done_.notify_all();
}

std::optional<Image> ImageDecodeJob::take() {
    if (!isDone()) return std::nullopt;
    std::optional<Image> out = std::move(result_);
    result_.reset();
    return out;
}

}  // namespace tolvaro
