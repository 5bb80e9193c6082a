/*
 * Implements small independent scripts for menus and scene objects. Some look up their targets
 * once in Start, the others take them from declared fields. The methods named in Declare are the
 * entry points for scene data, such as a button passing an index or a slider passing a value. Both
 * indexed operations pass through one shared range check, so a wrong index changes nothing.
 */
#include "game/items/menu_scripts.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/math_codecs.h"
#include "engine/math/vector3.h"
#include "game/flow/main_menu.h"
#include "game/flow/quality_settings_applier.h"

namespace game {

namespace {

// Whether `index` names an entry of a list of `size`; logs the miss.
bool KnownIndex(const engine::Component& where, int index, size_t size) {
  // With a size of 3 the indices 0 to 2 pass, while 3 and -1 are logged and refused. An empty list
  // refuses each index.
  if (index >= 0 && static_cast<size_t>(index) < size) return true;
  engine::Debug::LogError(where.gameObject()->name() + ": index " + std::to_string(index) + " is outside its list of " +
                          std::to_string(size));
  return false;
}

}  // namespace

void DesktopUiVariant::Start() {
  image = GetComponent<engine::Image>();
  // Read once at start-up: a later change of the controls does not restyle the image. Without an
  // applier instance the image keeps its own look.
  desktop = QualitySettingsApplier::instance && QualitySettingsApplier::instance->simpleControls;
  if (!desktop) return;
  image->set_sprite(sprite);
  if (!resize) return;
  engine::Transform& t = *transform();
  t.set_localScale(engine::Vector3(scaleX, scaleY, 1.0f));
  t.set_localPosition(engine::Vector3(kDesktopX, kDesktopY, 0.0f));
}

void DesktopUiVariant::Declare(engine::Declaration<DesktopUiVariant>& d) {
  using T = DesktopUiVariant;
  d.Field("resize", &T::resize)
      .Field("sprite", &T::sprite)
      .Field("desktop", &T::desktop)
      .Field("scaleX", &T::scaleX)
      .Field("scaleY", &T::scaleY);
}
ENGINE_REGISTER(DesktopUiVariant)

void MenuDropdownRegistrar::Start() {
  dropdown = GetComponent<engine::Dropdown>();
  menu = engine::FindObjectOfType<MainMenu>();
}

void MenuDropdownRegistrar::Update() {
  MainMenu& m = *menu;
  // Repeated each frame, so the menu gets this dropdown back if something else replaces it. The
  // comparison avoids writing the same value again.
  if (m.modeDropdown != dropdown) m.modeDropdown = dropdown;
}
ENGINE_REGISTER(MenuDropdownRegistrar)

void RendererToggle::Start() { renderers = engine::FindObjectsOfType<engine::Renderer>(); }

void RendererToggle::Toggle() {
  // The list is the one found in Start, so renderers created later are not touched.
  for (const auto& r : renderers) {
    // A renderer may have been destroyed since Start.
    if (!r) continue;
    // Each renderer flips on its own state, so a mix of shown and hidden ones swaps instead of
    // becoming uniform. Mode 1 is not undone by a second call, and other modes do nothing.
    if (mode == 0) r->set_enabled(!r->enabled());
    else if (mode == 1) r->set_materials({});
  }
}

void RendererToggle::Declare(engine::Declaration<RendererToggle>& d) {
  d.Field("mode", &RendererToggle::mode).Method("Toggle", &RendererToggle::Toggle);
}
ENGINE_REGISTER(RendererToggle)

void IndexedColorSetter::SetColour(int index) {
  // The colour goes into the linked material itself, so whatever shares that material changes too.
  if (KnownIndex(*this, index, colours.size())) material->set_color(colours[static_cast<size_t>(index)]);
}

void IndexedColorSetter::Disable() { behaviour->set_enabled(false); }

void IndexedColorSetter::Declare(engine::Declaration<IndexedColorSetter>& d) {
  using T = IndexedColorSetter;
  d.Field("behaviour", &T::behaviour)
      .Field("material", &T::material)
      .Field("colours", &T::colours)
      .Method("SetColour", &T::SetColour)
      .Method("Disable", &T::Disable);
}
ENGINE_REGISTER(IndexedColorSetter)

void TriggerToSolid::MakeSolid() { collider->set_isTrigger(false); }

void TriggerToSolid::Declare(engine::Declaration<TriggerToSolid>& d) {
  d.Field("collider", &TriggerToSolid::collider).Method("MakeSolid", &TriggerToSolid::MakeSolid);
}
ENGINE_REGISTER(TriggerToSolid)

void IndexedDeactivator::Hide(int index) {
  if (KnownIndex(*this, index, objects.size())) objects[static_cast<size_t>(index)]->SetActive(false);
}

void IndexedDeactivator::Declare(engine::Declaration<IndexedDeactivator>& d) {
  d.Field("objects", &IndexedDeactivator::objects).Method("Hide", &IndexedDeactivator::Hide);
}
ENGINE_REGISTER(IndexedDeactivator)

void FloatSettingRelay::Relay(float value) {
  // An unset target is ignored. The value is passed on without scaling or clamping.
  if (target) target->set_volume(value);
}

void FloatSettingRelay::Declare(engine::Declaration<FloatSettingRelay>& d) {
  d.Field("target", &FloatSettingRelay::target).Method("Relay", &FloatSettingRelay::Relay);
}
ENGINE_REGISTER(FloatSettingRelay)

}  // namespace game
