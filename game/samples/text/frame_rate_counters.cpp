/*
 * Builds text labels at run time and keeps them in a corner of the view. Both frame rate counters
 * create their label in Awake, open a counting window in Start, and in Update first follow a
 * changed corner and then count the frame. CountFrame rewrites the label once per window, so the
 * figures are averages and not single-frame readings. CornerOf supplies the alignment, pivot and
 * view point that the placing methods share. The overlay places its text once, in Awake, and the
 * clock demo adds its text to its own object.
 */
#include "game/samples/text/frame_rate_counters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

namespace {

// The start step both counters share.
void OpenWindow(float& windowStart, int& windowFrames) {
  windowStart = Time::realtimeSinceStartup();
  windowFrames = 0;
}

// The counting part of both counters' frame step.
void CountFrame(float windowSeconds, float& windowStart, int& windowFrames, std::string& rateTag, TMP_Text& readout) {
  // Wraps past the top, as the runtime's 32-bit integers do.
  windowFrames = static_cast<int>(static_cast<uint32_t>(windowFrames) + 1u);
  // Real time, not scaled game time, so pausing or slowing the game does not distort the rate.
  const float now = Time::realtimeSinceStartup();
  // The comparison is strict, so with a window of zero or more the elapsed time divided by below
  // is above zero.
  if (!(now > windowStart + windowSeconds)) return;
  const float fps = static_cast<float>(windowFrames) / (now - windowStart);
  // The floor keeps the division finite when the rate is zero or, after the frame count has
  // wrapped, negative. Normally 303 frames in 5.05 s give 60 FPS and 16.67 ms.
  const float ms = 1000.0f / std::max(fps, 0.00001f);
  // The limits belong to the higher band: exactly 10 is yellow and exactly 30 is green. The tag is
  // not closed, so it colours both figures.
  rateTag = fps < 10 ? FrameRateTexts::kLowRateTag : fps < 30 ? FrameRateTexts::kMiddleRateTag : FrameRateTexts::kHighRateTag;
  readout.SetText(rateTag + FrameRateTexts::kFiguresFormat, fps, ms);
  // Reuses the reading taken above, so no time is lost between two windows.
  windowStart = now;
  windowFrames = 0;
}

void TakeFontAndMaterial(TMP_Text& t) {
  // The font goes first, because in TextMeshPro choosing a font can also bring in that font's own
  // material, which would replace the overlay one.
  t.set_font(Resources::Load<TMP_FontAsset>(FrameRateTexts::kFontAssetResource));
  t.set_fontSharedMaterial(Resources::Load<Material>(FrameRateTexts::kMaterialResource));
}

// In all four corners the pivot equals the point, so the label's own corner sits on the view's
// corner and the text extends inwards.
struct CornerPlace {
  TextAlignmentOptions alignment;
  Vector2 pivot;
  Vector2 point;
};

// The 3D placements; the interface counter keeps the alignment and pivot.
bool CornerOf(int c, CornerPlace& out) {
  static const CornerPlace kCorners[4] = {
      {TextAlignmentOptions::TopLeft, {0, 1}, {0, 1}},
      {TextAlignmentOptions::BottomLeft, {0, 0}, {0, 0}},
      {TextAlignmentOptions::TopRight, {1, 1}, {1, 1}},
      {TextAlignmentOptions::BottomRight, {1, 0}, {1, 0}},
  };
  // An unknown corner leaves the output untouched, so callers must stop on false. Those that index
  // a table of their own with c rely on this check too.
  if (c < 0 || c > 3) return false;
  out = kCorners[c];
  return true;
}

}  // namespace

void TextFrameRateCounter::Awake() {
  // A component that is disabled here gets no label, even if it is enabled later, which is why
  // Update tests readout.
  if (!enabled()) return;
  viewCamera = Camera::main();
  Application::set_targetFrameRate(kTargetFrameRate);
  Ref<GameObject> go = GameObject::Create(FrameRateTexts::kCounterName);
  readout = go->AddComponent<TextMeshPro>();
  TakeFontAndMaterial(*readout);
  readoutTransform = go->transform();
  // The label becomes a child of the camera, so it moves with the view, and the identity rotation
  // then turns it square to the camera.
  readoutTransform->SetParent(viewCamera->transform(), true);
  readoutTransform->set_localRotation(Quaternion::identity());
  readout->set_enableWordWrapping(false);
  readout->set_fontSize(24);
  PlaceInCorner(corner);
  // Recorded so that the first Update does not place the label again.
  appliedCorner = corner;
}

void TextFrameRateCounter::Start() { OpenWindow(windowStart, windowFrames); }

void TextFrameRateCounter::Update() {
  // A counter that woke disabled has no label to show.
  if (!readout) return;
  if (appliedCorner != corner) {
    PlaceInCorner(corner);
    // Recorded for an unknown corner as well, so a bad value is not tried again every frame.
    appliedCorner = corner;
  }
  CountFrame(windowSeconds, windowStart, windowFrames, rateTag, *readout);
}

void TextFrameRateCounter::PlaceInCorner(int c) {
  // Set before the corner is checked, so the margin applies even when the label is not moved.
  readout->set_margin(Vector4(1, 1, 1, 1));
  CornerPlace p;
  if (!CornerOf(c, p)) return;
  readout->set_alignment(p.alignment);
  readout->rectTransform()->set_pivot(p.pivot);
  // The corner point 100 units in front of the camera. It is worked out when the corner is set, so
  // a later change in the view's shape does not move the label by itself.
  readoutTransform->set_position(viewCamera->ViewportToWorldPoint(Vector3(p.point.x, p.point.y, 100)));
}

void TextFrameRateCounter::Declare(Declaration<TextFrameRateCounter>& d) {
  d.Field("windowSeconds", &TextFrameRateCounter::windowSeconds)
      .Field("windowStart", &TextFrameRateCounter::windowStart)
      .Field("windowFrames", &TextFrameRateCounter::windowFrames)
      .Field("corner", &TextFrameRateCounter::corner)
      .Field("rateTag", &TextFrameRateCounter::rateTag)
      .Field("readout", &TextFrameRateCounter::readout)
      .Field("readoutTransform", &TextFrameRateCounter::readoutTransform)
      .Field("viewCamera", &TextFrameRateCounter::viewCamera)
      .Field("appliedCorner", &TextFrameRateCounter::appliedCorner);
}

ENGINE_REGISTER(TextFrameRateCounter)

void UiFrameRateCounter::Awake() {
  if (!enabled()) return;
  Application::set_targetFrameRate(kTargetFrameRate);
  Ref<GameObject> go = GameObject::Create(FrameRateTexts::kCounterName);
  // Adding the RectTransform before the text means this handle already names the transform the
  // label keeps.
  readoutRect = go->AddComponent<RectTransform>();
  readoutRect->SetParent(transform(), false);
  readout = go->AddComponent<TextMeshProUGUI>();
  TakeFontAndMaterial(*readout);
  readout->set_enableWordWrapping(false);
  readout->set_fontSize(36);
  readout->set_isOverlay(true);
  PlaceInCorner(corner);
  appliedCorner = corner;
}

void UiFrameRateCounter::Start() { OpenWindow(windowStart, windowFrames); }

void UiFrameRateCounter::Update() {
  if (!readout) return;
  if (appliedCorner != corner) {
    PlaceInCorner(corner);
    appliedCorner = corner;
  }
  CountFrame(windowSeconds, windowStart, windowFrames, rateTag, *readout);
}

void UiFrameRateCounter::PlaceInCorner(int c) {
  // Listed in CornerOf's order, one percent in from the edges.
  static const Vector2 kAnchors[4] = {{0.01f, 0.99f}, {0.01f, 0.01f}, {0.99f, 0.99f}, {0.99f, 0.01f}};
  CornerPlace p;
  if (!CornerOf(c, p)) return;
  readout->set_alignment(p.alignment);
  readoutRect->set_pivot(p.pivot);
  readoutRect->set_anchorMin(kAnchors[c]);
  readoutRect->set_anchorMax(kAnchors[c]);
  // Both anchors are the same point, so this is an offset from it. For corner 2 in a parent 1920
  // wide, the label's right edge lies at 1900.8 + 1 = 1901.8.
  readoutRect->set_anchoredPosition(p.point);
}

void UiFrameRateCounter::Declare(Declaration<UiFrameRateCounter>& d) {
  d.Field("windowSeconds", &UiFrameRateCounter::windowSeconds)
      .Field("windowStart", &UiFrameRateCounter::windowStart)
      .Field("windowFrames", &UiFrameRateCounter::windowFrames)
      .Field("corner", &UiFrameRateCounter::corner)
      .Field("rateTag", &UiFrameRateCounter::rateTag)
      .Field("readout", &UiFrameRateCounter::readout)
      .Field("readoutRect", &UiFrameRateCounter::readoutRect)
      .Field("appliedCorner", &UiFrameRateCounter::appliedCorner);
}

ENGINE_REGISTER(UiFrameRateCounter)

void ViewportOverlay::Awake() {
  if (!enabled()) return;
  viewCamera = Camera::main();
  Ref<GameObject> go = GameObject::Create(FrameRateTexts::kCounterName);
  // The text first: it swaps the plain Transform for a RectTransform, and a handle taken
  // before would name the one it replaced.
  noteText = go->AddComponent<TextMeshPro>();
  noteTransform = go->transform();
  noteTransform->set_parent(viewCamera->transform());
  noteTransform->set_localRotation(Quaternion::identity());
  TakeFontAndMaterial(*noteText);
  noteText->set_fontSize(30);
  noteText->set_isOverlay(true);
  // Fetched once the text component exists and before PlaceInCorner, which writes to it.
  noteBox = go->GetComponent<TextContainer>();
  // This class has no Update, so changing corner later has no effect until PlaceInCorner is
  // called.
  PlaceInCorner(corner);
  noteText->set_text(kInstructions);
}

void ViewportOverlay::PlaceInCorner(int c) {
  // The order must match the corner numbers that CornerOf accepts.
  static const TextContainerAnchors kAnchors[4] = {TextContainerAnchors::TopLeft, TextContainerAnchors::BottomLeft,
                                                   TextContainerAnchors::TopRight, TextContainerAnchors::BottomRight};
  CornerPlace p;
  if (!CornerOf(c, p)) return;
  noteBox->set_anchorPosition(kAnchors[c]);
  noteTransform->set_position(viewCamera->ViewportToWorldPoint(Vector3(p.point.x, p.point.y, 100)));
}

void ViewportOverlay::Declare(Declaration<ViewportOverlay>& d) {
  d.Field("corner", &ViewportOverlay::corner)
      .Field("noteText", &ViewportOverlay::noteText)
      .Field("noteBox", &ViewportOverlay::noteBox)
      .Field("noteTransform", &ViewportOverlay::noteTransform)
      .Field("viewCamera", &ViewportOverlay::viewCamera);
}

ENGINE_REGISTER(ViewportOverlay)

void TextCounterDemo::Start() {
  clockText = gameObject()->AddComponent<TextMeshPro>();
  clockText->set_autoSizeTextContainer(true);
  clockText->set_fontSize(48);
  clockText->set_alignment(TextAlignmentOptions::Center);
  clockText->set_enableWordWrapping(false);
}

void TextCounterDemo::Update() {
  // Shown before it is advanced, so the first frame reads 0.0. The display wraps at 1000, turning
  // 1003.5 into 3.5, while clockSeconds itself keeps growing.
  clockText->SetText(kClockFormat, std::fmod(clockSeconds, 1000.0f));
  clockSeconds += Time::deltaTime();
}

void TextCounterDemo::Declare(Declaration<TextCounterDemo>& d) {
  d.Field("clockText", &TextCounterDemo::clockText).Field("clockSeconds", &TextCounterDemo::clockSeconds);
}

ENGINE_REGISTER(TextCounterDemo)

}  // namespace game
