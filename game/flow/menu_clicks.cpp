/*
 * Gives small buttons their click handlers. The two sound-playing families find the shared
 * interface source once on start and keep it, while the buttons that hold a MainMenu leave sound
 * and timing to that menu's own methods.
 */
#include "game/flow/menu_clicks.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "game/flow/main_menu.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"

namespace game {

namespace {

// PlayClickClip leaves looping alone, so it is cleared here first; a loop left on by another user
// of the shared source would repeat the click.
void PlayClickB(engine::AudioSource& source) {
  source.set_loop(false);
  PlayClickClip(source, SoundLibrary::instance->uiClipB, 0.5f);
}

}  // namespace

engine::Ref<engine::AudioSource> FindInterfaceSource() {
  return engine::FindObjectOfType<PlayerViewMarker>()->GetComponent<engine::AudioSource>();
}

void ClickSound::Start() { source = FindInterfaceSource(); }
void ClickSound::Click() { PlayClickB(*source); }

void ClickSound::Declare(engine::Declaration<ClickSound>& d) {
  d.Field("source", &ClickSound::source).Method("Click", &ClickSound::Click);
}

void ClickSwapPanels::Start() { source = FindInterfaceSource(); }

// The order decides what is seen in between: showing first avoids a moment with both objects off,
// hiding first avoids one with both on. If both references name the same object, it ends hidden in
// the first case and shown in the second.
void ClickSwapPanels::Swap(bool showFirst) {
  PlayClickB(*source);
  if (showFirst) showObject->SetActive(true);
  hideObject->SetActive(false);
  if (!showFirst) showObject->SetActive(true);
}

void ClickSwapPanels::Click() { Swap(false); }
void ClickSwapPanelsShowFirst::Click() { Swap(true); }

// ClickSwapPanelsShowFirst has no declaration of its own. Click is virtual, so a call through this
// member pointer still reaches the override.
void ClickSwapPanels::Declare(engine::Declaration<ClickSwapPanels>& d) {
  d.Field("hideObject", &ClickSwapPanels::hideObject)
      .Field("showObject", &ClickSwapPanels::showObject)
      .Field("source", &ClickSwapPanels::source)
      .Method("Click", &ClickSwapPanels::Click);
}

void DelayedMenuCall::Click() {
  MainMenu& m = *menu;
  m.PlayUiSound(1, 0.5f);
  // Returns at once; the second panel opens 0.2 s later, after the click has begun.
  m.ScheduleSecond(0.2f);
}

void DelayedMenuCall::Declare(engine::Declaration<DelayedMenuCall>& d) {
  d.Field("menu", &DelayedMenuCall::menu).Method("Click", &DelayedMenuCall::Click);
}

void MenuSoundButton::Click() { menu->PlayClickSoft(); }

void MenuSoundButton::Declare(engine::Declaration<MenuSoundButton>& d) {
  d.Field("menu", &MenuSoundButton::menu).Method("Click", &MenuSoundButton::Click);
}

void QuitButton::Click() {
  engine::Application::Quit();
  engine::Debug::Log(kQuitLog, this);
}

void QuitButton::Declare(engine::Declaration<QuitButton>& d) { d.Method("Click", &QuitButton::Click); }

ENGINE_REGISTER(ClickSound)
ENGINE_REGISTER(ClickSwapPanels)
ENGINE_REGISTER(ClickSwapPanelsShowFirst)
ENGINE_REGISTER(DelayedMenuCall)
ENGINE_REGISTER(MenuSoundButton)
ENGINE_REGISTER(QuitButton)

}  // namespace game
