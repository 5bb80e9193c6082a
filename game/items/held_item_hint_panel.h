#pragma once
// Records which tool the player has taken (A the launcher, B the raycast tool, C the
// sequence tool) and, while only the sequence tool is owned, shows a panel whose two
// icons count the stage of its stage source.
//
// The stage source is the sequence tool, whose shots left (0 to 2) are the stage.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SequenceToolItem;

class HeldItemHintPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(HeldItemHintPanel, engine::MonoBehaviour)

 public:
  engine::Ref<SequenceToolItem> stageSource;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> icon1;
  engine::Ref<engine::GameObject> icon2;
  bool flagA = false;
  bool flagB = false;
  bool flagC = false;

  void Update() override;

  // The stage source's shots left.
  int Stage() const;
  // Reached by name from scene data.
  void ClearFlags();
  void HidePanel();

  static void Declare(engine::Declaration<HeldItemHintPanel>& d);
};

}  // namespace game
