/*
 * Enters a volume in the current world's manager while it is enabled, and gives it a profile of
 * its own on request.
 */
#include "engine/render/volume.h"

#include "engine/data/declare.h"
#include "engine/render/volume_manager.h"

namespace engine {

void Volume::Declare(Declaration<Volume>& d) {
  d.Field("isGlobal", &Volume::isGlobal)
      .Field("priority", &Volume::priority)
      .Field("weight", &Volume::weight)
      .Field("sharedProfile", &Volume::sharedProfile);
}
ENGINE_REGISTER(Volume)

Ref<VolumeProfile> Volume::profile() {
  // Copies the shared asset once, or starts an empty profile without one; later calls return that
  // same object, so edits to the copy leave the asset alone.
  if (!profile_ && sharedProfile) profile_ = sharedProfile->Copy();
  if (!profile_) profile_ = ScriptableObject::CreateInstance<VolumeProfile>();
  return profile_;
}

void Volume::LifecycleEnable() {
  if (VolumeManager* m = VolumeManager::Current()) m->Register(*this);
}

void Volume::LifecycleDisable() {
  if (VolumeManager* m = VolumeManager::Current()) m->Unregister(*this);
}

void Volume::LifecycleDestroy() {
  // The own copy goes with the volume, and its components' clean-up with it.
  if (profile_) Object::DestroyImmediate(profile_);
  profile_ = nullptr;
}

}  // namespace engine
