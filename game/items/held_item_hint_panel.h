#pragma once
// Records which tool the player has taken (A the launcher, B the raycast tool, C the
// sequence tool) and, while only the sequence tool is owned, shows a panel whose two
// icons count the stage of its stage source.
//
// The stage source is the sequence tool, whose shot count (0 to 2) is the stage; it
// reports it through HintStageSource.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Implemented by the sequence tool: its shot count.
class HintStageSource {
 public:
  virtual ~HintStageSource() = default;
  virtual int HintStage() const = 0;
};

class HeldItemHintPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(HeldItemHintPanel, engine::MonoBehaviour)

 public:
  engine::Ref<engine::MonoBehaviour> stageSource;  // a HintStageSource
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> icon1;
  engine::Ref<engine::GameObject> icon2;
  bool flagA = false;
  bool flagB = false;
  bool flagC = false;

  void Update() override;

  // The stage source's stage; ArgumentException when it reports none.
  int Stage() const;
  // Reached by name from scene data.
  void ClearFlags();
  void HidePanel();

  static void Declare(engine::Declaration<HeldItemHintPanel>& d);
};

}  // namespace game
