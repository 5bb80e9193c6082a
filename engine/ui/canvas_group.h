#pragma once
// A group setting for everything below it: alpha, whether its controls can be used, and
// whether its graphics take pointer hits. Groups multiply down the hierarchy until one
// ignores its parents.
#include "engine/core/behaviour.h"
#include "engine/ui/graphic.h"

namespace engine {

template <class C>
class Declaration;

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
  ENGINE_OBJECT(CanvasGroup, Behaviour)

 public:
  float alpha() const { return m_Alpha; }
  void set_alpha(float v);
  bool interactable() const { return m_Interactable; }
  void set_interactable(bool v) { m_Interactable = v; }
  bool blocksRaycasts() const { return m_BlocksRaycasts; }
  void set_blocksRaycasts(bool v) { m_BlocksRaycasts = v; }
  bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
  void set_ignoreParentGroups(bool v) { m_IgnoreParentGroups = v; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const override;

  // Whether the groups on `go` and above let its controls be used.
  static bool AllowsInteraction(const GameObject& go);
  // The product of the alphas on `go` and above.
  static float EffectiveAlpha(const GameObject& go);

  static void Declare(Declaration<CanvasGroup>& d);

 private:
  float m_Alpha = 1.0f;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;
};

}  // namespace engine
