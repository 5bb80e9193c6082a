#pragma once
// The level's heads-up panels. panel14 is the pause panel; ShowPanel switches the play
// panels 4, 5, 12, 11 and 13; the capture, death, exit and item scripts switch the rest
// directly.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HudPanels : public engine::MonoBehaviour {
  ENGINE_OBJECT(HudPanels, engine::MonoBehaviour)

 public:
  using Panel = engine::Ref<engine::GameObject>;
  Panel panel1, panel2, panel3, panel4, panel5, panel6, panel7, panel8;
  Panel panel9, panel10, panel11, panel12, panel13, panel14, panel15, panel16;

  // Each scene that holds one replaces it.
  static inline engine::Ref<HudPanels> instance;

  void Awake() override;
  // Sets panels 4, 5, 12, 11 and 13 active or not, in that order.
  void ShowPanel(bool show);

  static void Declare(engine::Declaration<HudPanels>& d);
};

}  // namespace game
