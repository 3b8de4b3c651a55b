#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace tolvaro {

/// A distance milestone marker ("LinearQuest" + its distance): when the body passes through,
/// it announces the distance, plays the jingle, tints the sky, changes the level, drops
/// asteroids, reports the achievement and records the milestone for the rope's speed.
class Quest final : public ComponentOf<Quest> {
  public:
    void onTriggerEnter2D(GameObject& other) override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    /// The whoosh of a falling asteroid, at the marker.
    void AsteroidSound();
    /// The milestone text: the marker's name without "LinearQuest".
    std::string milestone() const;

  private:
    struct Row;
    bool runRow(const Row& row);
    void spawnAsteroids(const Row& row);
};

}  // namespace tolvaro
