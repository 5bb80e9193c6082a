/*
 * Plays the shared pickup clip and deactivates the taken item's object, and keeps one shared flag
 * that a registered static reset returns to false.
 */
#include "game/items/pickup_sound_helper.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/items/sound_library.h"

namespace game {

namespace {
bool g_flag = false;
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { g_flag = false; }), true);
}  // namespace

bool PickupSoundHelper::GetFlag() { return g_flag; }
void PickupSoundHelper::TakeWithSound(const engine::Component& item) {
  // The clip plays at a world position, so it does not depend on the object deactivated next.
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->pickupClip, item.transform()->position(), 1.0f);
  item.gameObject()->SetActive(false);
}

void PickupSoundHelper::SetFlag(bool value) { g_flag = value; }

}  // namespace game
