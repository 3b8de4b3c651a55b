#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

enum class AdResult;

/// A button offering a rewarded video. It hides until a video is ready, then pops up and bobs;
/// a watched video revives the player ("ExtraLive", once a run) or pays 25 coins.
class RewardedAds final : public ComponentOf<RewardedAds> {
  public:
    static constexpr int kReward = 25;
    /// The coin event counts 20 for the reward, as it always has.
    static constexpr int kRewardEvent = 20;

    bool isReady = false;
    bool Finished = false;
    int Result = 0;

    static void describe(FieldSet<RewardedAds>& f) {
        f.field("isReady", &RewardedAds::isReady)
            .field("Finished", &RewardedAds::Finished)
            .field("Result", &RewardedAds::Result);
    }

    void start() override;
    void update() override;
    void onPointerDown() override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    void ShowRewardedAd();
    void HandleShowResult(AdResult result);
    /// The reward label has flown to the coin counter.
    void RewardOnComplete();

  private:
    void pop(float scaleX, float scaleY, float bob);
    void revive();
    void payCoins();
};

}  // namespace tolvaro
