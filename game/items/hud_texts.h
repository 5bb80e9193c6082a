#pragma once
// Short texts on the player's screen in the chosen language, and the two controls that
// choose that language.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_messages.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MainMenu;

// Fades in towards opaque, holds a second, then fades out and hides.
class TimedHudMessage : public engine::MonoBehaviour {
  ENGINE_OBJECT(TimedHudMessage, engine::MonoBehaviour)

 public:
  static constexpr const char* kText = "Something is coming. Find the way out.";
  static constexpr const char* kAlternateText = "Algo se acerca. Busca la salida.";

  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::GameObject> spare;

  void Show();

  static void Declare(engine::Declaration<TimedHudMessage>& d);

 private:
  engine::IEnumerator FadeRoutine();
};

// Shows two hint lines a few seconds after the first matching collider walks in.
class TimedHintTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TimedHintTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kLine1 = "Something here can be used with what you carry.";
  static constexpr const char* kLine2 = "Look around for the right item.";
  static constexpr float kFirstDelay = 5.0f;
  static constexpr float kSecondDelay = 3.0f;
  static constexpr float kHideDelay = 3.2f;

  engine::Ref<engine::Text> hintText;
  std::string triggerTag = "Player";

  void OnTriggerEnter(engine::Collider& other) override;
  void Stop();
  void Hide();

  static void Declare(engine::Declaration<TimedHintTrigger>& d);

 private:
  engine::IEnumerator HintRoutine();
  engine::Coroutine routine_;
};

class LanguageButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(LanguageButton, engine::MonoBehaviour)

 public:
  static constexpr float kClickVolume = 0.25f;

  engine::Ref<MainMenu> menu;
  int languageIndex = 0;
  engine::Ref<engine::GameObject> selectedMark;
  engine::Ref<engine::GameObject> unselectedMark;
  engine::Ref<LanguageButton> otherButton;

  void Start() override;
  // Applies the language and plays the click even when it is the chosen one already.
  void Select();
  void Refresh();
  void ShowSelected();
  void ShowUnselected();

  static void Declare(engine::Declaration<LanguageButton>& d);
};

class LanguageDropdown : public engine::MonoBehaviour {
  ENGINE_OBJECT(LanguageDropdown, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Dropdown> dropdown;

  void Start() override;
  void OnValueChanged(int value);

  static void Declare(engine::Declaration<LanguageDropdown>& d);
};

}  // namespace game
