#pragma once
// A menu button that plays a click, nudges itself and plays one of two clips, then starts
// a level: command 0 through the menu's first delayed call, command 1 at once.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimationPlayer;
class MainMenu;

class MenuCommandRouter : public engine::MonoBehaviour {
  ENGINE_OBJECT(MenuCommandRouter, engine::MonoBehaviour)

 public:
  static constexpr float kNudgeX = 10.0f;
  static constexpr float kNudgeY = 5.0f;
  static constexpr float kNudgeSeconds = 0.1f;

  engine::Ref<AnimationPlayer> animationPlayer;
  int command = 0;
  engine::Ref<MainMenu> menu;
  engine::Coroutine nudgeRoutine;
  engine::Ref<engine::Transform> buttonTransform;

  void Start() override;
  void Click();
  // A restart inside the nudge takes the nudged position as its rest position.
  void Nudge();

  static void Declare(engine::Declaration<MenuCommandRouter>& d);

 private:
  engine::IEnumerator NudgeRoutine();
};

}  // namespace game
