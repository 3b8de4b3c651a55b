/*
 * Test component that records the calls it receives, as text, in one journal shared by all probes,
 * so a test can read the order of calls across objects. Entries pile up over the tests of one
 * program, so clear the journal before relying on its content.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/game_object.hpp"

namespace tolvaro::test {

/// A component that writes what happens to it into one shared journal.
class Probe final : public ComponentOf<Probe> {
  public:
    static inline std::vector<std::string> journal;

    std::string tag;
    int number = 0;
    ObjectRef target;

    static void describe(FieldSet<Probe>& f) {
        f.field("tag", &Probe::tag).field("number", &Probe::number).field("target", &Probe::target);
    }
    static void registerWith(ComponentRegistry& r) { r.add<Probe>("Probe"); }

    // The tag tells probes apart: awake on one tagged "a" gives "awake:a".
    void note(const std::string& what) { journal.push_back(what + ":" + tag); }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
    void onPointerDown() override { note("down"); }
    void onPointerUp() override { note("up"); }
    // Another name returns false and leaves no entry. "ping" without an argument gives "ping():a"
    // for tag "a".
    bool invokeOperation(std::string_view name, const OperationArg& arg) override {
        if (name != "ping") return false;
        note("ping(" + arg.value_or("") + ")");
        return true;
    }
};

}  // namespace tolvaro::test
