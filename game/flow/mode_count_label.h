#pragma once
// The main menu's count line: how many tasks the chosen mode asks for, in the chosen
// language. It also keeps the option toggle locked on in mode 0.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"
#include "game/flow/main_menu.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ModeCountLabel : public engine::MonoBehaviour {
  ENGINE_OBJECT(ModeCountLabel, engine::MonoBehaviour)

 public:
  static constexpr const char* kSeparator = " ";
  static constexpr int kFontSize = 22;

  engine::Ref<MainMenu> menu;  // the scene's, found at start
  engine::Ref<engine::Text> text;  // its own, taken at start
  std::string secondWord = "tareas";
  std::string firstWord = "tasks";
  bool forcedOn = false;

  void Start() override;
  void Refresh();
  // The mode dropdown's handler.
  void OnModeChanged();
  void UndoForcedOption();
  void RefreshOnly();

  static void Declare(engine::Declaration<ModeCountLabel>& d);
};

}  // namespace game
