#pragma once
// Small components that drive an animator by state name: they test which state it is in
// and play or cross-fade to another. Their operations are targets of interface events
// bound in scene data.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace game {

class AppWindow;

// Whether layer 0 of the animator is in the named state.
bool InAnimatorState(const engine::Animator& animator, const char* state);

class AnimatorStatePlayer : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatorStatePlayer, engine::MonoBehaviour)

 public:
  static constexpr const char* kFirstState = "First";
  static constexpr const char* kSecondState = "Second";

  engine::Ref<engine::Animator> animator;
  engine::UnityEvent<> onPlayed;

  void Start() override;
  void PlayIdle();
  void ToFirstState();
  void ToSecondState();

  static void Declare(engine::Declaration<AnimatorStatePlayer>& d);
};

class AnimatorStateToggles : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatorStateToggles, engine::MonoBehaviour)

 public:
  static constexpr const char* kToggleA = "Closed";
  static constexpr const char* kToggleB = "Idle";
  static constexpr const char* kOnState = "Open";
  static constexpr const char* kOffState = "Closed";
  static constexpr const char* kSteps[6] = {"Step1", "Step2", "Step3", "Step4", "Step5", "Step6"};

  engine::Ref<engine::Animator> animator;
  engine::UnityEvent<> onToggled;

  void Start() override;
  void Toggle();
  void Notify() { onToggled.Invoke(); }
  void Advance();
  void Retreat();

  static void Declare(engine::Declaration<AnimatorStateToggles>& d);
};

// Shows one of two looks chosen by a flag saved as a word under
// flagKeyPrefix + kKeySuffix; a stored text that is neither word changes nothing.
class SavedFlagAnimator : public engine::MonoBehaviour {
  ENGINE_OBJECT(SavedFlagAnimator, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultPrefix = "SavedFlag";
  static constexpr const char* kKeySuffix = "_flag";
  static constexpr const char* kLookP = "LookOn";
  static constexpr const char* kLookQ = "LookOff";
  static constexpr const char* kLookR = "LookAlt";

  engine::Ref<engine::Animator> animator;
  std::string flagKeyPrefix = kDefaultPrefix;

  void Start() override;
  void ShowFirstLook();
  void ShowSecondLook();

  static void Declare(engine::Declaration<SavedFlagAnimator>& d);

 private:
  // 1 true, 0 false or missing, -1 another text.
  int ReadFlag() const;
};

class CrossFadeToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(CrossFadeToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Animator> animator;
  float fadeDuration = 0.2f;

  // Both cross-fade to the idle look and switch the animator off a second later.
  void ShowIdle();
  void ReturnToIdle() { ShowIdle(); }
  void ShowActive();
  engine::IEnumerator DisableAnimatorLater();

  static void Declare(engine::Declaration<CrossFadeToggle>& d);
};

// Swaps a placeholder and content by whether `container` has children, refreshed every
// frame while the watched window is open.
class ChildCountAnimator : public engine::MonoBehaviour {
  ENGINE_OBJECT(ChildCountAnimator, engine::MonoBehaviour)

 public:
  static constexpr const char* kSwapFirst = "SwapIn";
  static constexpr const char* kSwapSecond = "SwapOut";

  engine::Ref<AppWindow> watched;
  engine::Ref<engine::Transform> container;
  engine::Ref<engine::Animator> contentAnimator;
  engine::Ref<engine::Animator> placeholderAnimator;
  int childCount = 0;
  bool emptyShown = false;

  void Start() override;
  void Update() override;
  void Refresh();

  static void Declare(engine::Declaration<ChildCountAnimator>& d);
};

}  // namespace game
