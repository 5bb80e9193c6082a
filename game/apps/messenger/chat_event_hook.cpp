/*
 * At start, adds an entry under this hook's name to the screen's list; when that entry fires, its
 * listener calls Fire, which raises `onFire`.
 */
#include "game/apps/messenger/chat_event_hook.h"

#include "engine/core/log.h"
#include "game/apps/messenger/messenger_screen.h"

using namespace engine;

namespace game {

void ChatEventHook::Declare(Declaration<ChatEventHook>& d) {
  d.Field("screen", &ChatEventHook::screen)
      .Field("hookName", &ChatEventHook::hookName)
      .Field("onFire", &ChatEventHook::onFire)
      .Method("Fire", &ChatEventHook::Fire);
}

ENGINE_REGISTER(ChatEventHook)

void ChatEventHook::Start() {
  if (!screen) {
    Debug::LogError(MessengerScreen::kHookMissingScreen, this);
    return;
  }
  ChatHookEntry entry;
  entry.name = hookName;
  // The listener lives in the screen's list, so it holds a Ref and tests it before calling into
  // this hook.
  Ref<ChatEventHook> self(this);
  entry.onFire.AddListener(Delegate<>(
      [self] {
        if (self) self->Fire();
      },
      this));
  screen->hooks.push_back(std::move(entry));
}

void ChatEventHook::Fire() { onFire.Invoke(); }

}  // namespace game
