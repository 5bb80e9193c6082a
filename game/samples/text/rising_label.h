#pragma once
// A number that counts down from a random start while it rises 15 units above its object,
// fades over its last three units and faces the camera, then after a short random pause
// starts over; and the spawner that scatters objects carrying one.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/text/font_asset.h"

namespace engine {
template <class C>
class Declaration;
class GameObject;
class TextMesh;
class TextMeshPro;
class Transform;
}  // namespace engine

namespace game {

class RisingLabel : public engine::MonoBehaviour {
  ENGINE_OBJECT(RisingLabel, engine::MonoBehaviour)

 public:
  static constexpr const char* kLabelSuffix = " Rising Label";
  static constexpr const char* kLegacyFontResource = "Fonts/LiberationSans";

  engine::Ref<engine::GameObject> labelObject;
  engine::Ref<engine::TextMeshPro> labelText;
  engine::Ref<engine::TextMesh> labelTextMesh;
  engine::Ref<engine::Transform> ownTransform;
  engine::Ref<engine::Transform> labelTransform;
  engine::Ref<engine::Transform> viewTransform;
  engine::Vector3 seenCameraPosition;
  engine::Quaternion seenCameraRotation = engine::Quaternion::identity();
  int labelKind = 0;
  bool staticScale = false;

  // Shared by every label, as the class-level instructions are.
  static const engine::WaitForEndOfFrame frameEndWait;
  static const std::array<engine::WaitForSeconds, 20> pauseWaits;

  void Awake() override;
  void Start() override;
  engine::IEnumerator CountText() { return Count(false); }
  engine::IEnumerator CountTextMesh() { return Count(true); }

  static void Declare(engine::Declaration<RisingLabel>& d);

 private:
  // The one count routine of both label kinds; `legacy` picks the TextMesh and the wider
  // pause draw.
  engine::IEnumerator Count(bool legacy);
  void FaceCamera();
};

class RisingLabelSpawner : public engine::MonoBehaviour {
  ENGINE_OBJECT(RisingLabelSpawner, engine::MonoBehaviour)

 public:
  static constexpr const char* kLabelText = "Rising";

  int labelKind = 0;
  int labelCount = 12;
  engine::Ref<engine::Font> labelFont;
  engine::Ref<RisingLabel> lastLabel;

  void Start() override;

  static void Declare(engine::Declaration<RisingLabelSpawner>& d);
};

// The label colours of the samples: the 32-bit yellow and white, divided by 255.
engine::Color SampleYellow();
engine::Color SampleWhite();

}  // namespace game
