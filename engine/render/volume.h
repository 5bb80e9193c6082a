#pragma once
// A scene volume: its profile's components apply to every camera while the volume is
// enabled on an active object. The stand-in does no blending: volumes are taken by
// `priority`, higher first, then in the order they were made, and the first component of
// each type counts. `sharedProfile` is the asset; `profile()` is the volume's own copy,
// made on first use, which rendering then uses instead.
#include "engine/core/behaviour.h"
#include "engine/render/volume_profile.h"

namespace engine {

template <class C>
class Declaration;

class Volume : public Behaviour {
  ENGINE_OBJECT(Volume, Behaviour)

 public:
  bool isGlobal = true;
  float priority = 0.0f;
  float weight = 1.0f;
  Ref<VolumeProfile> sharedProfile;

  Ref<VolumeProfile> profile();
  void set_profile(const Ref<VolumeProfile>& p) { profile_ = p; }
  bool HasInstantiatedProfile() const { return static_cast<bool>(profile_); }
  // What rendering reads: the own copy once there is one, else the shared asset.
  Ref<VolumeProfile> profileRef() const { return profile_ ? profile_ : sharedProfile; }

  static void Declare(Declaration<Volume>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  Ref<VolumeProfile> profile_;
};

}  // namespace engine
