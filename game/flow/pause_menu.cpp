/*
 * Opens the pause panel when Escape goes down and freezes scaled time. Start finds the settings
 * object and the interface audio source, and Update and ShowPausePanel rely on both being there.
 */
#include "game/flow/pause_menu.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/io/application.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_clicks.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/sound_library.h"

namespace game {

void PauseMenu::Start() {
  settings = engine::FindObjectOfType<QualitySettingsApplier>();
  source = FindInterfaceSource();
}

void PauseMenu::Update() {
  // Other platforms leave here before the key is read, so Escape does nothing there.
  const engine::RuntimePlatform p = engine::Application::platform();
  if (p != engine::RuntimePlatform::WindowsPlayer && p != engine::RuntimePlatform::WindowsEditor) return;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  settings->paused = true;
  ShowPausePanel();
  engine::Time::set_timeScale(0.0f);
  // Only the simple control scheme changes the cursor here; the button scheme leaves it as it was.
  if (QualitySettingsApplier::instance->simpleControls) {
    engine::Cursor::set_lockState(engine::CursorLockMode::Confined);
    engine::Cursor::set_visible(true);
  }
}

void PauseMenu::ShowPausePanel() {
  engine::AudioSource& s = *source;
  // Looping goes off before the click starts, so a source left looping does not repeat the clip.
  s.set_loop(false);
  PlayClickClip(s, SoundLibrary::instance->uiClipA, 0.5f);
  HudPanels::instance->panel14->SetActive(true);
}

void PauseMenu::Declare(engine::Declaration<PauseMenu>& d) {
  d.Field("source", &PauseMenu::source)
      .Field("settings", &PauseMenu::settings)
      .Method("ShowPausePanel", &PauseMenu::ShowPausePanel);
}

ENGINE_REGISTER(PauseMenu)

}  // namespace game
