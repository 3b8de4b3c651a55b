#include "menus/daily_choice.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_session.hpp"
#include "platform/services/services.hpp"
#include "state/calendar.hpp"
#include "state/daily_course.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

void DailyChoice::onPointerDown() {
    Context& c = ctx();
    if (!c.servicesPtr) return;
    const std::int64_t today = Calendar::dayOf(c.services().device().secondsSinceEpoch());
    c.session().requestSeed(DailyCourse::seedFor(today));
    // As PLAY does from the title: the loading word shows while the play scene loads.
    if (c.activeSceneName() == SceneNames::Intro) {
        if (GameObject* loading = findNamed(c, ObjectNames::TxtLoading))
            loading->setLocalPosition({20, -184, -3700});
    }
    c.loadScene(SceneNames::Main);
}

}  // namespace tolvaro
