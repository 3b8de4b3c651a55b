/*
 * Enters the menu component types into a registry, each under a text name. The names here equal
 * the class names, but the compiler does not check the text against the type, so a misspelling
 * would still build. A new menu component needs both its include and its own add call here to be
 * registered by this function.
 */
#include "menus/menus_components.hpp"

#include "menus/buttons_script.hpp"
#include "menus/custom_banner_script.hpp"
#include "menus/daily_choice.hpp"
#include "menus/loading_screen.hpp"
#include "menus/main_script.hpp"
#include "menus/menu_action.hpp"
#include "menus/menu_keys.hpp"
#include "menus/pause_menu.hpp"
#include "menus/quit_prompt.hpp"
#include "menus/rewarded_ads.hpp"
#include "menus/scene_link.hpp"
#include "menus/shop_marks.hpp"
#include "menus/unlock_script.hpp"
#include "menus/volume_meter.hpp"
#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerMenusComponents(ComponentRegistry& registry) {
    registry.add<MainScript>("MainScript");
    registry.add<ButtonsScript>("ButtonsScript");
    registry.add<UnlockScript>("UnlockScript");
    registry.add<RewardedAds>("RewardedAds");
    registry.add<LoadingScreen>("LoadingScreen");
    registry.add<CustomBannerScript>("CustomBannerScript");
    registry.add<SceneLink>("SceneLink");
    registry.add<ShopMarks>("ShopMarks");
    registry.add<DailyChoice>("DailyChoice");
    registry.add<PauseMenu>("PauseMenu");
    registry.add<QuitPrompt>("QuitPrompt");
    registry.add<MenuKeys>("MenuKeys");
    registry.add<MenuAction>("MenuAction");
    registry.add<VolumeMeter>("VolumeMeter");
}

}  // namespace tolvaro
