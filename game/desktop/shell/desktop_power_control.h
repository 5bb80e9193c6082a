#pragma once
// The computer's power actions: restart, shut down, power on, blank the screen and the
// boot sequence. A full-screen overlay covers and reveals the screen and is switched off
// 4 seconds after each change; the startup screen of the profile comes up after a restart.
// Lives outside the desktop root, whose switching off would end its routines.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "game/desktop/shell/user_account_setup.h"

namespace game {

class DesktopPowerControl : public engine::MonoBehaviour {
  ENGINE_OBJECT(DesktopPowerControl, engine::MonoBehaviour)

 public:
  static constexpr const char* kCoverState = "OverlayCover";
  static constexpr const char* kRevealState = "OverlayReveal";
  struct Routines {
    static constexpr const char* kShowBootPanelLater = "ShowBootPanelLater";
    static constexpr const char* kReleaseOverlay = "ReleaseOverlay";
    static constexpr const char* kRestart = "RestartLater";
    static constexpr const char* kShutDown = "ShutDownLater";
    static constexpr const char* kBlank = "BlankLater";
  };
  static constexpr float kBootPanelDelay = 1.0f;
  static constexpr float kOverlayRelease = 4.0f;

  engine::Ref<engine::GameObject> desktopRoot;
  engine::Ref<StartupScreen> bootPanel;
  engine::Ref<engine::Animator> overlayAnimator;
  float delay = 1.5f;
  bool firstEnable = true;

  void OnEnable() override;
  void Restart();
  void ShutDown();
  void PowerOn();
  void BlankScreen();
  void PlayBootSequence();

  engine::IEnumerator ShowBootPanelLater(float seconds);
  engine::IEnumerator ReleaseOverlay();
  engine::IEnumerator RestartLater();
  engine::IEnumerator ShutDownLater();
  engine::IEnumerator BlankLater();

  static void Declare(engine::Declaration<DesktopPowerControl>& d);

 private:
  void PlayOverlay(const char* state);
  void StartHandOver();
  void RestartRelease();
};

}  // namespace game
