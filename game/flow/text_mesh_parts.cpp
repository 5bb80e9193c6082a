/*
 * Drives a material matrix and two text meshes from engine time, and filters typed characters for
 * input fields. The rotator and the typewriter compute their state afresh from the clock each
 * frame and keep no running total. The validators edit the text and caret in place and return the
 * character, or 0 to refuse it.
 */
#include "game/flow/text_mesh_parts.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/io/text_reader.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace game {

void MaterialMatrixRotator::Awake() {
  rendererRef = GetComponent<Renderer>();
  if (rendererRef) material = rendererRef->material();
}

void MaterialMatrixRotator::Start() { StartCoroutine(Rotate()); }

IEnumerator MaterialMatrixRotator::Rotate() {
  while (true) {
    // The angle comes from total time, so uneven frames add no drift: a speed of 90 on one axis
    // gives 180 degrees at time 2.
    const Vector3 rotation = rotationSpeed * Time::time();
    if (material)
      material->SetMatrix(kMatrixProperty, Matrix4x4::TRS(Vector3(), Quaternion::Euler(rotation), Vector3(1, 1, 1)));
    // Yielding null resumes the loop on the next frame; without it the endless loop would never
    // hand control back.
    co_yield nullptr;
  }
}

void MaterialMatrixRotator::Declare(Declaration<MaterialMatrixRotator>& d) {
  d.Field("rotationSpeed", &MaterialMatrixRotator::rotationSpeed)
      .Field("rendererRef", &MaterialMatrixRotator::rendererRef)
      .Field("material", &MaterialMatrixRotator::material);
}

ENGINE_REGISTER(MaterialMatrixRotator)

void TypewriterTextMesh::Update() {
  // At 0.5 characters per second and time 5 this is floor(2.5), so two characters show. The value
  // stays a double until it is capped by the length, so a large count cannot overflow the int.
  const double wanted = std::floor(Time::timeAsDouble() * static_cast<double>(charsPerSecond));
  const int length = TMP_InputField::CharacterCount(fullText);
  // NaN and negative rates show nothing; the count never passes the text.
  const int n = wanted > 0 ? static_cast<int>(std::min<double>(wanted, length)) : 0;
  const std::string shown = TMP_InputField::Prefix(fullText, n);
  if (meshA) meshA->set_text(shown);
  if (meshB) meshB->set_text(shown);
}

void TypewriterTextMesh::Declare(Declaration<TypewriterTextMesh>& d) {
  d.Field("fullText", &TypewriterTextMesh::fullText)
      .Field("charsPerSecond", &TypewriterTextMesh::charsPerSecond)
      .Field("meshA", &TypewriterTextMesh::meshA)
      .Field("meshB", &TypewriterTextMesh::meshB);
}

ENGINE_REGISTER(TypewriterTextMesh)

char32_t DigitInputValidator::Validate(std::string& text, int& caret, char32_t ch) {
  if (ch < U'0' || ch > U'9') return 0;
  // The range check leaves only ASCII digits, so the cast loses nothing and one byte is one
  // character.
  text += static_cast<char>(ch);
  ++caret;
  return ch;
}

ENGINE_REGISTER(DigitInputValidator)

char32_t FormattedNumberValidator::Validate(std::string& text, int& caret, char32_t ch) {
  Debug::Log(kLogText, this);
  const int length = TMP_InputField::CharacterCount(text);
  std::string c;
  AppendUtf8(c, ch);
  // The caret each length leaves, for L = 0 to 13.
  static constexpr int kCaret[kMaxLength] = {2, 2, 3, 6, 7, 7, 7, 8, 10, 11, 11, 12, 13, 14};
  // Typing 1234567890 passes through "(1", "(12", "(123) ", "(123) 4" and "(123) 456-" to "(123)
  // 456-7890". Lengths 4, 5 and 9 are met when separators have been partly deleted, and those
  // cases put the missing part back before the character.
  switch (length) {
    case 0: text += S1 + c; break;
    case 3: text += c + S2; break;
    case 4: text += S2 + c; break;
    case 5: text += S3 + c; break;
    case 8: text += c + S4; break;
    case 9: text += S4 + c; break;
    default:
      if (length < kMaxLength) text += c;
      break;
  }
  caret = length < kMaxLength ? kCaret[length] : kMaxLength;
  return ch;
}

ENGINE_REGISTER(FormattedNumberValidator)

}  // namespace game
