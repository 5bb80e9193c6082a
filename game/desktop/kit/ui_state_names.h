#pragma once
// Animator state and routine names shared by several desktop components.
namespace game {

struct UiStateNames {
  // The idle and active looks of toggles, wizards, input fields and notifications.
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kActive = "Active";
  // The routine that switches a short-lived animator off after a change.
  static constexpr const char* kDisableAnimatorLater = "DisableAnimatorLater";
};

}  // namespace game
