#pragma once
// A desktop widget's root: shows and hides the widget with its animator and remembers,
// per profile, whether it is shown and where it stands. Places are kept as the anchored
// position in the parent's space (as the icons keep theirs), which does not change when
// the canvas switches between camera space and overlay.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/math/vector2.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class WidgetList;

class SavedPositionWindow : public engine::MonoBehaviour {
  ENGINE_OBJECT(SavedPositionWindow, engine::MonoBehaviour)

 public:
  static constexpr const char* kWidgetKey = "Widget";
  static constexpr const char* kXKey = "_x";
  static constexpr const char* kYKey = "_y";
  static constexpr const char* kShownWord = "shown";
  static constexpr const char* kHiddenWord = "hidden";
  static constexpr const char* kShownState = "WidgetShown";
  static constexpr const char* kHiddenState = "WidgetHidden";
  static constexpr const char* kDeactivateLater = "DeactivateLater";
  static constexpr float kAnimatorTime = 0.5f;

  engine::Ref<engine::Animator> animator;
  engine::Ref<WidgetList> widgetList;
  bool isShown = false;
  engine::UnityEvent<> onShown;
  engine::UnityEvent<> onHidden;
  float x = 0.0f;
  float y = 0.0f;
  bool initialized = false;

  void Start() override;
  void OnEnable() override;
  void Initialize();
  void Show();
  void Hide();
  void SavePosition();
  void ResetPosition();

  // The state key of the widget object `name` under `prefix`; the place keys add kXKey
  // and kYKey. The widget list reads and writes the same key.
  static std::string StateKey(const std::string& prefix, const std::string& name);
  std::string Key(const char* suffix = "") const;

  static void Declare(engine::Declaration<SavedPositionWindow>& d);

 private:
  engine::Vector2 Place() const;
  void SetPlace(engine::Vector2 p);
  void StoreXY();
  void LoadXY();
  void ShowState();
  engine::IEnumerator DisableAnimatorLater();
  engine::IEnumerator DeactivateLater();
};

}  // namespace game
