#include "platform/services/recording_ad_service.hpp"

#include "platform/core/scene_session.hpp"

namespace tolvaro {

void RecordingAdService::show(const std::string& placement, const AdReward& reward,
                              ShowCallback onClosed) {
    SceneSession* session = &session_;
    inner_->show(
        placement, reward,
        [session, generation = session_.generation(), done = std::move(onClosed)](AdResult result) {
            // An answer that arrives after its scene was left reaches no one of the new scene.
            if (session->generation() == generation) session->noteAnswer(static_cast<int>(result));
            if (done) done(result);
        });
}

}  // namespace tolvaro
