#pragma once
// Sizes its own rect to the minimum or preferred size its layout elements report (with
// the current anchors), per axis; Unconstrained leaves that axis alone.
#include "engine/core/behaviour.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

template <class C>
class Declaration;
class RectTransform;

class ContentSizeFitter : public MonoBehaviour, public ILayoutSelfController {
  ENGINE_OBJECT(ContentSizeFitter, MonoBehaviour)

 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return m_HorizontalFit; }
  void set_horizontalFit(FitMode v);
  FitMode verticalFit() const { return m_VerticalFit; }
  void set_verticalFit(FitMode v);

  void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
  void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<ContentSizeFitter>& d);

 private:
  void HandleSelfFittingAlongAxis(int axis);
  void SetDirty();
  RectTransform* rectTransform() const;

  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;
};

}  // namespace engine
