#include "game/threats/hiding_spot.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"

namespace game {

void HidingSpot::Awake() { open = !startsClosed; }

void HidingSpot::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

void HidingSpot::Interact() {
  if (open) Close();
  else Open();
}

void HidingSpot::Open() {
  if (wakeKiller && killer && killer->patrolArmed) killer->SetState(killer->patrolState);
  open = true;
}

void HidingSpot::Close() { open = false; }

void HidingSpot::Declare(engine::Declaration<HidingSpot>& d) {
  d.Field("startsClosed", &HidingSpot::startsClosed)
      .Field("wakeKiller", &HidingSpot::wakeKiller)
      .Method("Interact", &HidingSpot::Interact)
      .Method("Open", &HidingSpot::Open)
      .Method("Close", &HidingSpot::Close);
}

ENGINE_REGISTER(HidingSpot)

}  // namespace game
