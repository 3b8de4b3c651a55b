#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

class GameObject;

/// The title's question before the program ends: its child "QuitPanel" asks, YES quits and NO
/// (or escape again) stays.
class QuitPrompt final : public ComponentOf<QuitPrompt> {
  public:
    static constexpr const char* kPanel = "QuitPanel";

    void start() override;
    bool isOpen() const;
    void open();
    void close();

    static QuitPrompt* of(Context& ctx);

  private:
    GameObject* panel() const;
};

}  // namespace tolvaro
