// libFuzzer target for the text markup and layout: any text, font size, rectangle, margin,
// alignment and flags lay out without a crash, four vertices (and six indices) per visible
// character in its mesh info, every character on a line, and the counts agree with the
// lists. The first 32 bytes choose the settings; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/text/text_layout.h"

namespace {

float FloatAt(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 32;
  if (size < kHeader) return 0;
  engine::TextLayoutSettings s;
  s.fontSize = FloatAt(data);
  s.unitsPerPoint = (data[4] & 1) ? 0.1f : 1.0f;
  s.rect = engine::Rect(FloatAt(data + 8), FloatAt(data + 12), FloatAt(data + 16), FloatAt(data + 20));
  s.margin = engine::Vector4(FloatAt(data + 24), data[28], FloatAt(data + 24) * 0.5f, data[29]);
  s.wordWrapping = (data[4] & 2) != 0;
  s.richText = (data[4] & 4) == 0;
  s.alignment = data[5] | (data[6] << 8);
  s.color = engine::Color32(data[7], data[30], data[31], data[4]);
  const std::string text(reinterpret_cast<const char*>(data + kHeader), size - kHeader);

  engine::TMP_TextInfo info;
  engine::LayoutText(text, s, info);
  if (info.characterCount != static_cast<int>(info.characterInfo.size())) __builtin_trap();
  if (info.lineCount != static_cast<int>(info.lineInfo.size())) __builtin_trap();
  if (info.wordCount != static_cast<int>(info.wordInfo.size())) __builtin_trap();
  if (info.linkCount != static_cast<int>(info.linkInfo.size())) __builtin_trap();
  if (info.materialCount < 1 || info.materialCount > static_cast<int>(info.meshInfo.size())) __builtin_trap();
  int visible[2] = {0, 0};
  for (const engine::TMP_CharacterInfo& c : info.characterInfo) {
    if (c.lineNumber < 0 || c.lineNumber >= info.lineCount) __builtin_trap();
    if (!c.isVisible) {
      if (c.vertexIndex != -1) __builtin_trap();
      continue;
    }
    const int m = c.materialReferenceIndex;
    if (m < 0 || m >= info.materialCount || c.vertexIndex != 4 * visible[m]++) __builtin_trap();
  }
  for (int m = 0; m < static_cast<int>(info.meshInfo.size()); ++m) {
    const engine::TMP_MeshInfo& mi = info.meshInfo[m];
    const size_t quads = m < 2 ? static_cast<size_t>(visible[m]) : 0;
    if (mi.vertices.size() != 4 * quads || mi.uvs0.size() != 4 * quads || mi.uvs2.size() != 4 * quads ||
        mi.colors32.size() != 4 * quads || mi.triangles.size() != 6 * quads)
      __builtin_trap();
  }
  for (const engine::TMP_LinkInfo& l : info.linkInfo)
    if (l.linkTextfirstCharacterIndex < 0 || l.linkTextLength < 0 ||
        l.linkTextfirstCharacterIndex + l.linkTextLength > info.characterCount)
      __builtin_trap();
  engine::PreferredTextSize(text, s, FloatAt(data + 16));
  return 0;
}
