/*
 * On awake, puts "v" and the build's version into the object's TextLabel, if it has one.
 */
#include "app/version_label.hpp"

#include "app/build_info.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/text_label.hpp"

namespace tolvaro {

void VersionLabel::awake() {
    if (auto* label = gameObject().getComponent<TextLabel>())
        label->text = "v" + std::string(BuildInfo::version());
}

}  // namespace tolvaro
