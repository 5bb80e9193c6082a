#pragma once
// Folds a desktop panel along one axis: one component of its rect's size runs between a
// collapsed and an expanded size along a curve in real time, so panels move while the
// game is paused; a canvas group fades along the same curve and a material fader may
// follow.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MaterialFader;

enum class PanelStartState { StartCollapsed = 0, StartExpanded = 1 };
enum class PanelAxis { Height = 0, Width = 1 };

class CollapsiblePanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(CollapsiblePanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kExpandWidth = "ExpandWidth";
  static constexpr const char* kCollapseWidth = "CollapseWidth";
  static constexpr const char* kExpandHeight = "ExpandHeight";
  static constexpr const char* kCollapseHeight = "CollapseHeight";
  static constexpr const char* kFadeIn = "PanelFadeIn";
  static constexpr const char* kFadeOut = "PanelFadeOut";
  static constexpr const char* kHiddenCheck = "HiddenCheck";

  static engine::AnimationCurve DefaultCurve() { return engine::AnimationCurve{{0.0f, 0.0f}, {1.0f, 1.0f}}; }

  bool useMaterialFade = true;
  bool useCanvasGroup = true;
  bool deactivateWhenCollapsed = true;
  float collapsedSize = 25.0f;
  float expandedSize = 100.0f;
  PanelStartState startState = PanelStartState::StartCollapsed;
  PanelAxis axis = PanelAxis::Height;
  float sizeSpeed = 3.0f;
  float fadeSpeed = 3.0f;
  engine::AnimationCurve curve = DefaultCurve();
  engine::AnimationCurve secondCurve = DefaultCurve();
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<MaterialFader> fader;
  bool isOpen = false;

  // Start-up runs at wake-up, so partners may fold the panel from their own Start.
  void Awake() override;

  void Expand();
  void Collapse();
  void Toggle();
  void CollapseImmediate();
  void ExpandImmediate();

  engine::IEnumerator ExpandWidth() { return SizeRoutine(PanelAxis::Width, true); }
  engine::IEnumerator CollapseWidth() { return SizeRoutine(PanelAxis::Width, false); }
  engine::IEnumerator ExpandHeight() { return SizeRoutine(PanelAxis::Height, true); }
  engine::IEnumerator CollapseHeight() { return SizeRoutine(PanelAxis::Height, false); }
  engine::IEnumerator FadeInRoutine();
  engine::IEnumerator FadeOutRoutine();
  engine::IEnumerator HiddenCheck();

  static void Declare(engine::Declaration<CollapsiblePanel>& d);

 private:
  engine::IEnumerator SizeRoutine(PanelAxis which, bool expand);
  // Starts the named routine, or, on an inactive panel where no routine can run,
  // applies the end state it would reach.
  void Run(const char* routine);
  float Curve01(float time) const;
  void SetGroupInteraction(bool on);
};

}  // namespace game
