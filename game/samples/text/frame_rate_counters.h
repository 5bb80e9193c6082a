/*
 * Declares four separate components that share label names, resources and colour tags but no
 * state. The two counters carry the same counting fields and differ in how their label is
 * attached: one hangs from the camera, the other from the component's own transform. Each label
 * handle is filled at run time by Awake or, for the clock, by Start.
 */
#pragma once
// Live text on screen: frames per second in a corner of the view (3D and interface
// variants), a fixed instruction text in a corner, and a text that shows a running clock.
// Corners: 0 top left, 1 bottom left, 2 top right, 3 bottom right; others place nothing.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
// Forward declarations are enough here, since the types are used just through Ref and references;
// the source file includes the full ones.
template <class C>
class Declaration;
class Camera;
class RectTransform;
class TextContainer;
class TextMeshPro;
class TextMeshProUGUI;
class TMP_Text;
class Transform;
}  // namespace engine

namespace game {

namespace FrameRateTexts {
inline constexpr const char* kCounterName = "Frame Counter";
inline constexpr const char* kFontAssetResource = "Fonts/LiberationSans SDF";
inline constexpr const char* kMaterialResource = "Fonts/LiberationSans SDF - Overlay";
// Opening tags put in front of the figures, chosen by the measured rate.
inline constexpr const char* kLowRateTag = "<color=red>";
inline constexpr const char* kMiddleRateTag = "<color=yellow>";
inline constexpr const char* kHighRateTag = "<color=green>";
// Argument 0 is the rate and argument 1 the milliseconds per frame, with two decimals each.
inline constexpr const char* kFiguresFormat = "{0:2} FPS\n{1:2} ms";
}  // namespace FrameRateTexts

class TextFrameRateCounter : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextFrameRateCounter, engine::MonoBehaviour)

 public:
  static constexpr int kTargetFrameRate = 9999;

  // Length of the averaging window in seconds. Longer windows give steadier figures that change
  // less often.
  float windowSeconds = 5;
  float windowStart = 0;
  // Frames since windowStart; both are reset together when a window closes.
  int windowFrames = 0;
  int corner = 2;
  std::string rateTag;
  engine::Ref<engine::TextMeshPro> readout;
  engine::Ref<engine::Transform> readoutTransform;
  engine::Ref<engine::Camera> viewCamera;
  // The corner last handed to PlaceInCorner. Update compares it with corner, so writing corner is
  // enough to move the label.
  int appliedCorner = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void PlaceInCorner(int c);

  static void Declare(engine::Declaration<TextFrameRateCounter>& d);
};

class UiFrameRateCounter : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiFrameRateCounter, engine::MonoBehaviour)

 public:
  static constexpr int kTargetFrameRate = 1000;

  float windowSeconds = 5;
  float windowStart = 0;
  int windowFrames = 0;
  int corner = 2;
  std::string rateTag;
  engine::Ref<engine::TextMeshProUGUI> readout;
  // The label's own rectangle, a child of this component's transform, so the component belongs
  // under an interface parent.
  engine::Ref<engine::RectTransform> readoutRect;
  int appliedCorner = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void PlaceInCorner(int c);

  static void Declare(engine::Declaration<UiFrameRateCounter>& d);
};

class ViewportOverlay : public engine::MonoBehaviour {
  ENGINE_OBJECT(ViewportOverlay, engine::MonoBehaviour)

 public:
  static constexpr const char* kInstructions = "Camera Control\n<color=yellow>W A S D</color> move\nmouse to look";

  // Read once in Awake.
  int corner = 1;
  engine::Ref<engine::TextMeshPro> noteText;
  engine::Ref<engine::TextContainer> noteBox;
  engine::Ref<engine::Transform> noteTransform;
  engine::Ref<engine::Camera> viewCamera;

  void Awake() override;
  void PlaceInCorner(int c);

  static void Declare(engine::Declaration<ViewportOverlay>& d);
};

class TextCounterDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextCounterDemo, engine::MonoBehaviour)

 public:
  static constexpr const char* kClockFormat = "{0:1}";

  engine::Ref<engine::TextMeshPro> clockText;
  // Sum of frame times since the start, not wrapped here; the wrap is applied when the text is
  // written.
  float clockSeconds = 0;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<TextCounterDemo>& d);
};

}  // namespace game
