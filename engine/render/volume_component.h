#pragma once
// A volume component: a data object of a profile holding named volume parameters. Each
// subclass lists its parameters once, in declaration order, in its constructor.
#include <string>
#include <utility>
#include <vector>

#include "engine/data/scriptable_object.h"
#include "engine/render/volume_parameter.h"

namespace engine {

class VolumeComponent : public ScriptableObject {
  ENGINE_OBJECT(VolumeComponent, ScriptableObject)

 public:
  bool active = true;

  using Parameter = std::pair<std::string, VolumeParameterBase*>;
  const std::vector<Parameter>& parameters() const { return parameters_; }
  // Null for a name the component does not have.
  VolumeParameterBase* FindParameter(const std::string& name) const;
  // Same type only: `active` and every parameter's value and override flag.
  void CopyFrom(const VolumeComponent& other);
  // A copy of the same type, as a new data object of the world.
  Ref<VolumeComponent> Clone() const;

  // The validation hook: the engine calls it when the settings are edited, and the
  // profile loader once the data is in.
  virtual void OnValidate() {}

 protected:
  VolumeComponent() = default;
  template <class P>
  void AddParameter(const char* name, P& parameter) {
    parameters_.emplace_back(name, &parameter);
  }

 private:
  std::vector<Parameter> parameters_;
};

}  // namespace engine
