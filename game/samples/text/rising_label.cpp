/*
 * Gives an object a separate label that counts a random number down to zero while it drifts up,
 * fades and turns with the camera, then begins again. Awake creates the label object and keeps the
 * camera's transform, Start adds one of two text components and launches Count, and Count runs
 * FaceCamera every frame and finishes by launching a new Count. The spawner scatters such objects
 * and sets labelKind just after adding the component, which works because Awake does not read that
 * field and Start does.
 */
#include "game/samples/text/rising_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

Color SampleYellow() { return Color(Color32(255, 255, 0, 255)); }
Color SampleWhite() { return Color(Color32(255, 255, 255, 255)); }

const WaitForEndOfFrame RisingLabel::frameEndWait{};
const std::array<WaitForSeconds, 20> RisingLabel::pauseWaits = [] {
  std::array<WaitForSeconds, 20> w{WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0),
                                   WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0),
                                   WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0),
                                   WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0),
                                   WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0), WaitForSeconds(0)};
  // Entry i waits (i + 1) * 0.05 seconds, so index 0 pauses for 0.05 s and index 19 for a full
  // second.
  for (size_t i = 0; i < w.size(); ++i) w[i] = WaitForSeconds(0.05f * static_cast<float>(i + 1));
  return w;
}();

namespace {

// The integer Range excludes its upper bound, so each channel lands in 0 to 254; alpha is fixed at
// opaque.
Color RandomLabelColour() {
  const int r = Random::Range(0, 255), g = Random::Range(0, 255), b = Random::Range(0, 255);
  return Color(Color32(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255));
}

// Compares by cutting off after three decimals, not by rounding: 1.2341 and 1.2349 both become
// 1234 and match, while 1.2349 and 1.2351 do not.
bool SameScaled(float a, float b) {
  return static_cast<int>(a * 1000.0f) == static_cast<int>(b * 1000.0f);
}

}  // namespace

void RisingLabel::Awake() {
  ownTransform = transform();
  labelObject = GameObject::Create(gameObject()->name() + kLabelSuffix);
  // A main camera must exist by now. The label keeps following this one even if another becomes
  // the main camera later.
  viewTransform = Camera::main()->transform();
}

// Kind 0 gets the TextMeshPro, kind 1 the legacy TextMesh; with any other value the label object
// stays empty and no routine starts. Count reads the label's position and colour as it begins, so
// both are set before StartCoroutine.
void RisingLabel::Start() {
  const Vector3 above = ownTransform->position() + Vector3(0, 15, 0);
  if (labelKind == 0) {
    labelText = labelObject->AddComponent<TextMeshPro>();
    labelText->rectTransform()->set_sizeDelta(Vector2(3, 3));
    labelTransform = labelObject->transform();
    labelTransform->set_position(above);
    labelText->set_alignment(TextAlignmentOptions::Center);
    labelText->set_color(RandomLabelColour());
    labelText->set_fontSize(24);
    labelText->set_enableKerning(false);
    labelText->set_text("");
    labelText->set_isTextObjectScaleStatic(staticScale);
    StartCoroutine(CountText());
  } else if (labelKind == 1) {
    labelTransform = labelObject->transform();
    labelTransform->set_position(above);
    labelTextMesh = labelObject->AddComponent<TextMesh>();
    labelTextMesh->set_font(Resources::Load<Font>(kLegacyFontResource));
    // The glyphs are drawn from the font's texture, so the renderer takes the font's material. The
    // font is read back from the component and so must be set first.
    labelObject->GetComponent<Renderer>()->set_material(labelTextMesh->font()->material());
    labelTextMesh->set_color(RandomLabelColour());
    labelTextMesh->set_anchor(TextAnchor::LowerCenter);
    labelTextMesh->set_fontSize(24);
    StartCoroutine(CountTextMesh());
  }
}

// Turns the label and its object only when the camera has moved noticeably. The comparison is with
// the last pose acted on, not with the previous frame, so a slow drift adds up until it shows in
// the third decimal.
void RisingLabel::FaceCamera() {
  const Vector3 p = viewTransform->position();
  const Quaternion q = viewTransform->rotation();
  const Vector3& sp = seenCameraPosition;
  const Quaternion& sq = seenCameraRotation;
  if (SameScaled(p.x, sp.x) && SameScaled(p.y, sp.y) && SameScaled(p.z, sp.z) && SameScaled(q.x, sq.x) &&
      SameScaled(q.y, sq.y) && SameScaled(q.z, sq.z) && SameScaled(q.w, sq.w))
    return;
  seenCameraPosition = p;
  seenCameraRotation = q;
  labelTransform->set_rotation(q);
  // The label copies the camera's rotation, while the object itself is pointed along the line from
  // the camera to it.
  ownTransform->set_forward(ownTransform->position() - p);
}

IEnumerator RisingLabel::Count(bool legacy) {
  const float countSeconds = 2.0f;
  const float topNumber = Random::Range(5.0f, 20.0f);
  float shownNumber = topNumber;
  // Each run takes the label's current position as its home, which is why the label must be put
  // back before the next run starts.
  const Vector3 homePosition = labelTransform->position();
  const Color32 baseColour(legacy ? labelTextMesh->color() : labelText->color());
  float opacity = 255.0f;
  // The time the count needs to go from 3 to 0, so the fade ends together with the count. From a
  // start of 10 that is 3 / 10 * 2 = 0.6 seconds.
  const float fadeSeconds = 3.0f / topNumber * countSeconds;

  while (shownNumber > 0) {
    const float dt = Time::deltaTime();
    // The rate scales with the start, so every count lasts about two seconds: from 10 it loses 5 a
    // second, from 20 it loses 10.
    shownNumber -= dt / countSeconds * topNumber;
    if (shownNumber <= 3) opacity = std::clamp(opacity - dt / fadeSeconds * 255.0f, 0.0f, 255.0f);
    // The last step usually overshoots zero; the cast cuts toward zero, so -0.4 still shows as 0.
    const std::string shown = std::to_string(static_cast<int>(shownNumber));
    const Color colour(Color32(baseColour.r, baseColour.g, baseColour.b, static_cast<uint8_t>(static_cast<int>(opacity))));
    if (legacy) {
      labelTextMesh->set_text(shown);
      labelTextMesh->set_color(colour);
    } else {
      labelText->set_text(shown);
      labelText->set_color(colour);
    }
    // Climbs topNumber units a second, so a count from 10 rises about 20 units in its two seconds.
    labelTransform->set_position(labelTransform->position() + Vector3(0, dt * topNumber, 0));
    FaceCamera();
    co_yield frameEndWait;
  }
  // The legacy label may wait any of the twenty pauses, the text component only the first 19.
  co_yield pauseWaits[static_cast<size_t>(legacy ? Random::Range(0, 20) : Random::Range(0, 19))];
  labelTransform->set_position(homePosition);
  // The new run draws a new start number. It takes only red, green and blue from the faded label
  // and starts its own opacity at 255, so the label is fully visible again.
  StartCoroutine(Count(legacy));
}

void RisingLabel::Declare(Declaration<RisingLabel>& d) {
  d.Field("labelObject", &RisingLabel::labelObject)
      .Field("labelText", &RisingLabel::labelText)
      .Field("labelTextMesh", &RisingLabel::labelTextMesh)
      .Field("ownTransform", &RisingLabel::ownTransform)
      .Field("labelTransform", &RisingLabel::labelTransform)
      .Field("viewTransform", &RisingLabel::viewTransform)
      .Field("seenCameraPosition", &RisingLabel::seenCameraPosition)
      .Field("seenCameraRotation", &RisingLabel::seenCameraRotation)
      .Field("labelKind", &RisingLabel::labelKind)
      .Field("staticScale", &RisingLabel::staticScale)
      .Routine("CountText", &RisingLabel::CountText)
      .Routine("CountTextMesh", &RisingLabel::CountTextMesh);
}

ENGINE_REGISTER(RisingLabel)

void RisingLabelSpawner::Start() {
  // Positions are spread over a square from -95 to 95 in x and z, at a height of 0.5. A count of
  // zero or less spawns nothing.
  for (int i = 0; i < labelCount; ++i) {
    const float x = Random::Range(-95.0f, 95.0f);
    const float z = Random::Range(-95.0f, 95.0f);
    Ref<GameObject> go = GameObject::Create();
    go->transform()->set_position(Vector3(x, 0.5f, z));
    int kind = 0;
    // Every nonzero kind is treated as legacy and handed on as 1, since RisingLabel would ignore a
    // 2. This branch needs labelFont to be set; the other never touches it.
    if (labelKind != 0) {
      auto mesh = go->AddComponent<TextMesh>();
      go->GetComponent<Renderer>()->set_material(labelFont->material());
      mesh->set_font(labelFont);
      mesh->set_anchor(TextAnchor::LowerCenter);
      mesh->set_fontSize(96);
      mesh->set_color(SampleYellow());
      mesh->set_text(kLabelText);
      kind = 1;
    } else {
      auto text = go->AddComponent<TextMeshPro>();
      text->set_fontSize(96);
      text->set_text(kLabelText);
      text->set_color(SampleYellow());
    }
    // Overwritten on each pass, so after the loop it refers to the last label spawned.
    lastLabel = go->AddComponent<RisingLabel>();
    lastLabel->labelKind = kind;
  }
}

void RisingLabelSpawner::Declare(Declaration<RisingLabelSpawner>& d) {
  d.Field("labelKind", &RisingLabelSpawner::labelKind)
      .Field("labelCount", &RisingLabelSpawner::labelCount)
      .Field("labelFont", &RisingLabelSpawner::labelFont)
      .Field("lastLabel", &RisingLabelSpawner::lastLabel);
}

ENGINE_REGISTER(RisingLabelSpawner)

}  // namespace game
