#pragma once
// The base of mesh effects: components beside a graphic that rewrite its vertices after
// it builds them. Switching an effect on or off rebuilds the graphic.
#include "engine/core/behaviour.h"
#include "engine/ui/graphic.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class BaseMeshEffect : public MonoBehaviour, public IMeshModifier {
  ENGINE_OBJECT(BaseMeshEffect, MonoBehaviour)

 public:
  // The graphic on the same object; null without one.
  Ref<Graphic> graphic() const { return GetComponent<Graphic>(); }
  bool IsActive() const { return isActiveAndEnabled(); }

  void OnEnable() override { Dirty(); }
  void OnDisable() override { Dirty(); }

 private:
  void Dirty() const {
    if (auto g = graphic()) g->SetVerticesDirty();
  }
};

}  // namespace engine
