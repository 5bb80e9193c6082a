#pragma once
// The menu's small button components: click sounds on the shared interface source,
// panel swaps, and the buttons that call into MainMenu or quit.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MainMenu;

// The interface audio source: the one on the scene's PlayerViewMarker object.
engine::Ref<engine::AudioSource> FindInterfaceSource();

class ClickSound : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClickSound, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> source;

  void Start() override;
  // uiClipB, not looping, at 0.5.
  void Click();

  static void Declare(engine::Declaration<ClickSound>& d);
};

class ClickSwapPanels : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClickSwapPanels, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> hideObject;
  engine::Ref<engine::GameObject> showObject;
  engine::Ref<engine::AudioSource> source;

  void Start() override;
  // The click sound, then hides hideObject and shows showObject.
  virtual void Click();

  static void Declare(engine::Declaration<ClickSwapPanels>& d);

 protected:
  void Swap(bool showFirst);
};

class ClickSwapPanelsShowFirst : public ClickSwapPanels {
  ENGINE_OBJECT(ClickSwapPanelsShowFirst, ClickSwapPanels)

 public:
  void Click() override;
};

class DelayedMenuCall : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedMenuCall, engine::MonoBehaviour)

 public:
  engine::Ref<MainMenu> menu;

  // uiClipA at 0.5, then the menu's second delayed call after 0.2 s.
  void Click();

  static void Declare(engine::Declaration<DelayedMenuCall>& d);
};

class MenuSoundButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(MenuSoundButton, engine::MonoBehaviour)

 public:
  engine::Ref<MainMenu> menu;

  void Click();

  static void Declare(engine::Declaration<MenuSoundButton>& d);
};

class QuitButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(QuitButton, engine::MonoBehaviour)

 public:
  static constexpr const char* kQuitLog = "Quit";

  void Click();

  static void Declare(engine::Declaration<QuitButton>& d);
};

}  // namespace game
