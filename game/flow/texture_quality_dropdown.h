#pragma once
// A four-entry dropdown, from full texture resolution down, over the engine's global
// texture mipmap limit.
#include "engine/core/behaviour.h"
#include "engine/ui/dropdown.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class TextureQualityDropdown : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextureQualityDropdown, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Dropdown> dropdown;

  void Start() override;
  // Entries 0 to 3 give limits 2, 1, 0 and -1; any other index changes nothing.
  void Apply(int index);

  static void Declare(engine::Declaration<TextureQualityDropdown>& d);
};

}  // namespace game
