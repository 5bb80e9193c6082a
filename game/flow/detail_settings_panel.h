#pragma once
// The detail settings of a menu or level interface: the control-scheme toggle, two
// object toggles, a choice assigned into another component and three exclusive detail
// flags (with the distance-culling switch) that the renderer culler reads.
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DetailSettingsPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(DetailSettingsPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kDetailLogs[3] = {"Detail: low", "Detail: medium", "Detail: high"};

  engine::Ref<engine::Toggle> simpleControlsToggle;
  // Set at wake-up; each scene's panel replaces it.
  static inline engine::Ref<DetailSettingsPanel> instance;
  engine::Ref<engine::Toggle> toggleB;
  engine::Ref<engine::Toggle> toggleC;
  engine::Ref<engine::GameObject> objectB;
  engine::Ref<engine::GameObject> objectC;
  engine::Ref<engine::Object> choiceA0;
  engine::Ref<engine::Object> choiceA1;
  engine::Ref<engine::Object> choiceA2;
  // 1 while the simple-controls toggle is on, else 0.
  int controlMode = 1;
  engine::Ref<engine::Dropdown> choiceDropdown;
  // Its first declared field receives the choice.
  engine::Ref<engine::Component> choiceTarget;
  engine::Ref<engine::Dropdown> detailDropdown;
  bool detailLow = false;
  bool detailMedium = false;
  bool detailHigh = false;
  bool distanceCulling = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ApplyChoice(int index);
  // Sets only the flag of 0, 1 or 2 and logs it; other values change nothing.
  void ApplyDetail(int index);
  void LogDetail();
  void ShowObjectB();
  void HideObjectB();
  void ShowObjectC();
  void HideObjectC();

  static void Declare(engine::Declaration<DetailSettingsPanel>& d);

 private:
  bool SetDetail(int index);
};

}  // namespace game
