#pragma once
// Small menu and interface scripts: the desktop variant of an image, the menu's dropdown
// registration, a renderer toggle, indexed colour and hide operations, a trigger made
// solid and a float relay. The indexed operations log an index their list lacks.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MainMenu;

// With simple (desktop) controls the image takes the desktop sprite and, when asked, the
// desktop scale and place.
class DesktopUiVariant : public engine::MonoBehaviour {
  ENGINE_OBJECT(DesktopUiVariant, engine::MonoBehaviour)

 public:
  static constexpr float kDesktopX = 433.55219f;
  static constexpr float kDesktopY = -256.99997f;

  bool resize = false;
  engine::Ref<engine::Sprite> sprite;
  engine::Ref<engine::Image> image;  // taken at start-up
  bool desktop = false;
  float scaleX = 0.86f;
  float scaleY = 0.49f;

  void Start() override;
  static void Declare(engine::Declaration<DesktopUiVariant>& d);
};

class MenuDropdownRegistrar : public engine::MonoBehaviour {
  ENGINE_OBJECT(MenuDropdownRegistrar, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Dropdown> dropdown;  // taken at start-up
  engine::Ref<MainMenu> menu;              // found by type

  void Start() override;
  void Update() override;
};

class RendererToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(RendererToggle, engine::MonoBehaviour)

 public:
  int mode = 0;  // 0 toggles each renderer, 1 takes its materials away
  std::vector<engine::Ref<engine::Renderer>> renderers;

  void Start() override;
  void Toggle();
  static void Declare(engine::Declaration<RendererToggle>& d);
};

class IndexedColorSetter : public engine::MonoBehaviour {
  ENGINE_OBJECT(IndexedColorSetter, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Behaviour> behaviour;
  engine::Ref<engine::Material> material;
  std::vector<engine::Color> colours;

  void SetColour(int index);
  void Disable();
  static void Declare(engine::Declaration<IndexedColorSetter>& d);
};

class TriggerToSolid : public engine::MonoBehaviour {
  ENGINE_OBJECT(TriggerToSolid, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Collider> collider;

  void MakeSolid();
  static void Declare(engine::Declaration<TriggerToSolid>& d);
};

class IndexedDeactivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(IndexedDeactivator, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::GameObject>> objects;

  void Hide(int index);
  static void Declare(engine::Declaration<IndexedDeactivator>& d);
};

// Writes a value (a slider's, say) into a source's volume.
class FloatSettingRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(FloatSettingRelay, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> target;

  void Relay(float value);
  static void Declare(engine::Declaration<FloatSettingRelay>& d);
};

}  // namespace game
