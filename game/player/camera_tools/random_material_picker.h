#pragma once
// Gives the renderer one of its materials at random, at start and when Pick is called by
// name. With no materials the renderer keeps its own and a warning is logged once.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RandomMaterialPicker : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomMaterialPicker, engine::MonoBehaviour)

 public:
  static constexpr const char* kNoMaterials = "RandomMaterialPicker has no materials to pick from";

  engine::Ref<engine::Renderer> targetRenderer;
  std::vector<engine::Ref<engine::Material>> materials;

  void Start() override { Pick(); }
  void Pick();

  static void Declare(engine::Declaration<RandomMaterialPicker>& d);

 private:
  bool warned_ = false;
};

}  // namespace game
