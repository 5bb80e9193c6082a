/*
 * Returns the game from pause to normal running. Start finds the audio source, which Resume
 * dereferences along with the shared sound, settings and panel instances, so these must exist
 * before it is called.
 */
#include "game/items/resume_action.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_clicks.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/sound_library.h"

namespace game {

void ResumeAction::Start() { source = FindInterfaceSource(); }

void ResumeAction::Resume() {
  engine::AudioSource& s = *source;
  // Clears any loop setting left on the source before the click is played through it.
  s.set_loop(false);
  PlayClickClip(s, SoundLibrary::instance->uiClipB, 0.5f);
  QualitySettingsApplier& settings = *QualitySettingsApplier::instance;
  // With clearOption set but simpleControls off, paused keeps its value.
  if (clearOption && settings.simpleControls) settings.paused = false;
  HudPanels::instance->panel14->SetActive(false);
  engine::Time::set_timeScale(1.0f);
}

void ResumeAction::Declare(engine::Declaration<ResumeAction>& d) {
  d.Field("source", &ResumeAction::source).Field("clearOption", &ResumeAction::clearOption).Method("Resume", &ResumeAction::Resume);
}

ENGINE_REGISTER(ResumeAction)

}  // namespace game
