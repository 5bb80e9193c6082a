/*
 * Keeps the level's panel references behind a static instance and switches one fixed group of them
 * together.
 */
#include "game/flow/hud_panels.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { HudPanels::instance = nullptr; }), true);
}  // namespace

// Takes the slot unconditionally, so the last one to wake is the one that callers reach.
void HudPanels::Awake() { instance = engine::Ref<HudPanels>(this); }

void HudPanels::ShowPanel(bool show) {
  // The list holds pointers so that no reference is copied. Each of these five must be assigned,
  // as each is dereferenced; a panel outside the list keeps its state, so an open panel14 stays
  // open.
  for (Panel* p : {&panel4, &panel5, &panel12, &panel11, &panel13}) (*p)->SetActive(show);
}

void HudPanels::Declare(engine::Declaration<HudPanels>& d) {
  d.Field("panel1", &HudPanels::panel1)
      .Field("panel2", &HudPanels::panel2)
      .Field("panel3", &HudPanels::panel3)
      .Field("panel4", &HudPanels::panel4)
      .Field("panel5", &HudPanels::panel5)
      .Field("panel6", &HudPanels::panel6)
      .Field("panel7", &HudPanels::panel7)
      .Field("panel8", &HudPanels::panel8)
      .Field("panel9", &HudPanels::panel9)
      .Field("panel10", &HudPanels::panel10)
      .Field("panel11", &HudPanels::panel11)
      .Field("panel12", &HudPanels::panel12)
      .Field("panel13", &HudPanels::panel13)
      .Field("panel14", &HudPanels::panel14)
      .Field("panel15", &HudPanels::panel15)
      .Field("panel16", &HudPanels::panel16)
      .Method("ShowPanel", &HudPanels::ShowPanel);
}

ENGINE_REGISTER(HudPanels)

}  // namespace game
