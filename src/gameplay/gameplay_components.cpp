/*
 * Enters the gameplay component types in the registry, each under a string key. The keys are
 * spelled exactly like the class names, lower-case background_layer included, but they are plain
 * strings: renaming a class does not change its key. Objects and CoinPickup are separate entries,
 * so an object can carry either one without the other.
 */
#include "gameplay/gameplay_components.hpp"

#include "gameplay/asteroid_warning.hpp"
#include "gameplay/background_layer.hpp"
#include "gameplay/chase_camera.hpp"
#include "gameplay/figure_piece.hpp"
#include "gameplay/game_script.hpp"
#include "gameplay/ghost.hpp"
#include "gameplay/objects.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/quest.hpp"
#include "gameplay/run_mark.hpp"
#include "gameplay/run_tracker.hpp"
#include "gameplay/tiled_strip.hpp"
#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerGameplayComponents(ComponentRegistry& registry) {
    registry.add<AsteroidWarning>("AsteroidWarning");
    registry.add<background_layer>("background_layer");
    registry.add<ChaseCamera>("ChaseCamera");
    registry.add<FigurePiece>("FigurePiece");
    registry.add<GameScript>("GameScript");
    registry.add<Ghost>("Ghost");
    registry.add<PlayerScript>("PlayerScript");
    registry.add<Objects>("Objects");
    registry.add<CoinPickup>("CoinPickup");
    registry.add<Quest>("Quest");
    registry.add<RunMark>("RunMark");
    registry.add<RunTracker>("RunTracker");
    registry.add<TiledStrip>("TiledStrip");
}

}  // namespace tolvaro
