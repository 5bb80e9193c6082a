/*
 * Applies the scene's control scheme once at start and publishes the object that holds it. Awake
 * sets the shared instance, then Start copies simpleControls to the optional mirror and toggle and
 * sets the frame rate. Changing the flag later does not bring these along, because nothing here
 * reads it again.
 */
#include "game/flow/quality_settings_applier.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/render/quality_settings.h"
#include "game/flow/declared_field.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { QualitySettingsApplier::instance = nullptr; }), true);
}  // namespace

void QualitySettingsApplier::Awake() { instance = engine::Ref<QualitySettingsApplier>(this); }

void QualitySettingsApplier::Start() {
  // Both references are optional scene data: a scene without them still gets its scheme.
  if (mirrorFlagTarget) WriteDeclaredBool(*mirrorFlagTarget, 0, simpleControls);
  // The toggle follows the flag, so the flag's scene value wins over the toggle's own.
  if (simpleControlsToggle) simpleControlsToggle->set_isOn(simpleControls);
  if (simpleControls) {
    engine::Application::set_targetFrameRate(kSimpleFrameRate);
    // The simple scheme stops here and keeps the quality level already in force.
    return;
  }
  engine::Application::set_targetFrameRate(kButtonFrameRate);
  engine::QualitySettings::SetQualityLevel(kButtonQualityLevel, true);
}

void QualitySettingsApplier::Declare(engine::Declaration<QualitySettingsApplier>& d) {
  d.Field("mirrorFlagTarget", &QualitySettingsApplier::mirrorFlagTarget)
      .Field("simpleControlsToggle", &QualitySettingsApplier::simpleControlsToggle)
      .Field("paused", &QualitySettingsApplier::paused)
      .Field("simpleControls", &QualitySettingsApplier::simpleControls);
}

ENGINE_REGISTER(QualitySettingsApplier)

}  // namespace game
