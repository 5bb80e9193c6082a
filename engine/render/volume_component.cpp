/*
 * Finds a component's parameters by name and copies whole components.
 */
#include "engine/render/volume_component.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(VolumeComponent)

VolumeParameterBase* VolumeComponent::FindParameter(const std::string& name) const {
  for (auto& [n, p] : parameters_)
    if (n == name) return p;
  return nullptr;
}

void VolumeComponent::CopyFrom(const VolumeComponent& other) {
  if (&other.GetType() != &GetType()) return;
  active = other.active;
  // Components of one type list their parameters in the same order, so each pair has the same
  // kind, which the static_cast in the parameter's CopyFrom relies on.
  for (size_t i = 0; i < parameters_.size() && i < other.parameters_.size(); ++i)
    parameters_[i].second->CopyFrom(*other.parameters_[i].second);
}

Ref<VolumeComponent> VolumeComponent::Clone() const {
  const TypeInfo& type = GetType();
  if (!type.create) return nullptr;
  auto* copy = dynamic_cast<VolumeComponent*>(World::Current().AdoptAsset(type.create()));
  if (!copy) return nullptr;
  copy->set_name(name());
  copy->CopyFrom(*this);
  // Sent last, so the name and values are already in place.
  copy->SendCreated();
  return Ref<VolumeComponent>(copy);
}

}  // namespace engine
