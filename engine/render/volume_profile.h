#pragma once
// A volume profile: a data asset holding volume components, at most one of each type.
//   {"type": "VolumeProfile", "fields": {"components": [
//     {"type": "CustomPostEffectVolume", "active": true,
//      "parameters": {"intensity": 1, "focusMode": {"override": true, "value": 2}}}]}}
// A bare parameter value is overridden; an unknown component type or parameter name is
// logged once per file, with the file, and skipped. Each component's validation hook runs
// once the file is in. Destroying a profile destroys its components.
#include <string>
#include <vector>

#include "engine/data/checked_asset.h"
#include "engine/data/scriptable_object.h"
#include "engine/render/volume_component.h"

namespace engine {

template <class C>
class Declaration;

struct VolumeComponentList {
  std::vector<Ref<VolumeComponent>> items;
};

template <>
struct FieldCodec<VolumeComponentList> {
  static void Load(VolumeComponentList& v, const Json& j, LoadContext& ctx);
  static Json Save(const VolumeComponentList& v);
  static void Clone(VolumeComponentList& d, const VolumeComponentList& s, const CloneContext&) { d = s; }
};

class VolumeProfile : public ScriptableObject, public CheckedAsset {
  ENGINE_OBJECT(VolumeProfile, ScriptableObject)

 public:
  const std::vector<Ref<VolumeComponent>>& components() const { return components_.items; }

  template <class T>
  bool Has() const {
    return Find(T::StaticType()) != nullptr;
  }
  template <class T>
  bool TryGet(Ref<T>& out) const {
    out = Ref<T>(static_cast<T*>(Find(T::StaticType())));
    return static_cast<bool>(out);
  }
  // A new component of the type, or the one already there.
  template <class T>
  Ref<T> Add() {
    Ref<T> existing;
    if (TryGet(existing)) return existing;
    Ref<T> c = ScriptableObject::CreateInstance<T>();
    components_.items.push_back(c);
    return c;
  }
  // A profile of copies of this one's components.
  Ref<VolumeProfile> Copy() const;

  void CheckLoaded(LoadContext& ctx) override;
  static void Declare(Declaration<VolumeProfile>& d);

 protected:
  void DestroyNow() override;

 private:
  VolumeComponent* Find(const TypeInfo& type) const;
  VolumeComponentList components_;
};

}  // namespace engine
