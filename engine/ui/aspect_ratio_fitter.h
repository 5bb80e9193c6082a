#pragma once
// Keeps a rect's width over height at aspectRatio: one side follows the other, or the
// rect fits inside (or covers) its parent. Applied when enabled and on every change of
// mode or ratio; headless there is no layout pass, so a parent resized later needs
// SetLayout again.
#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;
class RectTransform;

class AspectRatioFitter : public MonoBehaviour {
  ENGINE_OBJECT(AspectRatioFitter, MonoBehaviour)

 public:
  enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

  AspectMode aspectMode() const { return m_AspectMode; }
  void set_aspectMode(AspectMode m);
  float aspectRatio() const { return m_AspectRatio; }
  // Kept above a small positive floor, so the other side is always finite.
  void set_aspectRatio(float v);

  void SetLayout();
  void OnEnable() override;

  static void Declare(Declaration<AspectRatioFitter>& d);

 private:
  AspectMode m_AspectMode = AspectMode::None;
  float m_AspectRatio = 1.0f;
};

}  // namespace engine
