/*
 * Carries the panel's widget values into its own public fields, two scene objects and one field of
 * another component. Start registers the dropdown handlers and applies the current values by hand;
 * after that the choice and the detail level change by event, while Update polls the three toggles
 * every frame. The detail path is split so that SetDetail moves the flags silently and ApplyDetail
 * adds the log line.
 */
#include "game/flow/detail_settings_panel.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/declared_field.h"
#include "game/flow/quality_settings_applier.h"

namespace game {

namespace {
// The comma expression registers the reset during static initialisation and yields true only to
// give the constant a value.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { DetailSettingsPanel::instance = nullptr; }), true);
}

void DetailSettingsPanel::Awake() { instance = engine::Ref<DetailSettingsPanel>(this); }

void DetailSettingsPanel::Start() {
  // Update copies this toggle into controlMode, so it must first take over the applier's setting.
  // The applier's instance has to be set by now.
  simpleControlsToggle->set_isOn(QualitySettingsApplier::instance->simpleControls);
  choiceDropdown->onValueChanged().AddListener({this, &DetailSettingsPanel::ApplyChoice});
  detailDropdown->onValueChanged().AddListener({this, &DetailSettingsPanel::ApplyDetail});
  ApplyChoice(choiceDropdown->value());
  // SetDetail instead of ApplyDetail, so the initial level is taken over without a log line.
  SetDetail(detailDropdown->value());
  ApplyChoice(choiceDropdown->value());
}

void DetailSettingsPanel::Update() {
  controlMode = simpleControlsToggle->isOn() ? 1 : 0;
  // The toggles are reapplied every frame, so a Show or Hide call that disagrees with its toggle
  // lasts only until the next Update.
  objectB->SetActive(toggleB->isOn());
  objectC->SetActive(toggleC->isOn());
}

void DetailSettingsPanel::ApplyChoice(int index) {
  const engine::Ref<engine::Object>* choices[] = {&choiceA0, &choiceA1, &choiceA2};
  if (index < 0 || index > 2) return;
  // A null choice clears the field; one of the wrong type is logged and leaves the old value.
  // choiceTarget itself must be assigned.
  WriteDeclaredObject(*choiceTarget, 0, choices[index]->get());
}

bool DetailSettingsPanel::SetDetail(int index) {
  if (index < 0 || index > 2) return false;
  // All three flags are recomputed from one index, which keeps them exclusive: 1 gives false,
  // true, false. A rejected index returns earlier and leaves the previous level standing.
  detailLow = index == 0;
  detailMedium = index == 1;
  detailHigh = index == 2;
  return true;
}

void DetailSettingsPanel::ApplyDetail(int index) {
  if (SetDetail(index)) LogDetail();
}

void DetailSettingsPanel::LogDetail() {
  if (detailLow) engine::Debug::Log(kDetailLogs[0], this);
  else if (detailMedium) engine::Debug::Log(kDetailLogs[1], this);
  else if (detailHigh) engine::Debug::Log(kDetailLogs[2], this);
}

void DetailSettingsPanel::ShowObjectB() { objectB->SetActive(true); }
void DetailSettingsPanel::HideObjectB() { objectB->SetActive(false); }
void DetailSettingsPanel::ShowObjectC() { objectC->SetActive(true); }
void DetailSettingsPanel::HideObjectC() { objectC->SetActive(false); }

void DetailSettingsPanel::Declare(engine::Declaration<DetailSettingsPanel>& d) {
  d.Field("simpleControlsToggle", &DetailSettingsPanel::simpleControlsToggle)
      .Field("toggleB", &DetailSettingsPanel::toggleB)
      .Field("toggleC", &DetailSettingsPanel::toggleC)
      .Field("objectB", &DetailSettingsPanel::objectB)
      .Field("objectC", &DetailSettingsPanel::objectC)
      .Field("choiceA0", &DetailSettingsPanel::choiceA0)
      .Field("choiceA1", &DetailSettingsPanel::choiceA1)
      .Field("choiceA2", &DetailSettingsPanel::choiceA2)
      .Field("controlMode", &DetailSettingsPanel::controlMode)
      .Field("choiceDropdown", &DetailSettingsPanel::choiceDropdown)
      .Field("choiceTarget", &DetailSettingsPanel::choiceTarget)
      .Field("detailDropdown", &DetailSettingsPanel::detailDropdown)
      .Field("detailLow", &DetailSettingsPanel::detailLow)
      .Field("detailMedium", &DetailSettingsPanel::detailMedium)
      .Field("detailHigh", &DetailSettingsPanel::detailHigh)
      .Field("distanceCulling", &DetailSettingsPanel::distanceCulling)
      .Method("ApplyChoice", &DetailSettingsPanel::ApplyChoice)
      .Method("ApplyDetail", &DetailSettingsPanel::ApplyDetail)
      .Method("LogDetail", &DetailSettingsPanel::LogDetail)
      .Method("ShowObjectB", &DetailSettingsPanel::ShowObjectB)
      .Method("HideObjectB", &DetailSettingsPanel::HideObjectB)
      .Method("ShowObjectC", &DetailSettingsPanel::ShowObjectC)
      .Method("HideObjectC", &DetailSettingsPanel::HideObjectC);
}

ENGINE_REGISTER(DetailSettingsPanel)

}  // namespace game
