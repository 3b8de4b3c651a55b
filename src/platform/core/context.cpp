/*
 * Carries out by-name operation calls and scene requests, and ends the program when a required
 * engine part is null.
 */
#include "platform/core/context.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

bool Context::sendMessage(GameObject& target, std::string_view operation, const OperationArg& arg) {
    // Copy the list: the operation may add components to the object.
    std::vector<Component*> components;
    for (const auto& c : target.components()) components.push_back(c.get());
    for (Component* c : components)
        if (c->invokeOperation(operation, arg)) return true;
    // Tests the raw pointer because log() would abort a run that has no log.
    if (logPtr)
        logPtr->error("'" + target.name() + "' has no operation '" + std::string(operation) + "'");
    return false;
}

const std::string& Context::activeSceneName() const {
    return scene().name();
}

void Context::loadScene(std::string name) {
    scene().requestLoad(std::move(name));
}

void Context::missing(const char* what) {
    // Writes to stderr, not the log, since the log may itself be the part that is null.
    std::fprintf(stderr, "internal error: the engine has no %s in this run\n", what);
    std::abort();
}

}  // namespace tolvaro
