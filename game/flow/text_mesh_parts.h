#pragma once
// Scene parts around text and materials: a texture-matrix rotator on the object's own
// material, a typewriter over two legacy text meshes, and two input validators.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_input_field.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Every frame sets kMatrixProperty to TRS(0, Euler(rotationSpeed x engine time), 1).
class MaterialMatrixRotator : public engine::MonoBehaviour {
  ENGINE_OBJECT(MaterialMatrixRotator, engine::MonoBehaviour)

 public:
  static constexpr const char* kMatrixProperty = "_TextureRotation";

  engine::Vector3 rotationSpeed;  // degrees per second
  engine::Ref<engine::Renderer> rendererRef;
  engine::Ref<engine::Material> material;

  void Awake() override;
  void Start() override;
  engine::IEnumerator Rotate();

  static void Declare(engine::Declaration<MaterialMatrixRotator>& d);
};

// Both meshes show the first floor(engine time x charsPerSecond) characters (code points)
// of the text; engine time counts from the run's start, not the component's.
class TypewriterTextMesh : public engine::MonoBehaviour {
  ENGINE_OBJECT(TypewriterTextMesh, engine::MonoBehaviour)

 public:
  std::string fullText;
  float charsPerSecond = 0.5f;
  engine::Ref<engine::TextMesh> meshA;
  engine::Ref<engine::TextMesh> meshB;

  void Update() override;

  static void Declare(engine::Declaration<TypewriterTextMesh>& d);
};

// Takes digits 0 to 9, appended at the end; refuses anything else.
class DigitInputValidator : public engine::TMP_InputValidator {
  ENGINE_OBJECT(DigitInputValidator, engine::TMP_InputValidator)

 public:
  char32_t Validate(std::string& text, int& caret, char32_t ch) override;
};

// Lays a typed number out as "(123) 456-7890": by the text's length L (code points) it
// appends the character with separators, stops at kMaxLength and reports the caret.
class FormattedNumberValidator : public engine::TMP_InputValidator {
  ENGINE_OBJECT(FormattedNumberValidator, engine::TMP_InputValidator)

 public:
  static constexpr const char* S1 = "(";
  static constexpr const char* S2 = ") ";
  static constexpr const char* S3 = " ";
  static constexpr const char* S4 = "-";
  static constexpr int kMaxLength = 14;
  static constexpr const char* kLogText = "FormattedNumberValidator: character typed";

  char32_t Validate(std::string& text, int& caret, char32_t ch) override;
};

}  // namespace game
