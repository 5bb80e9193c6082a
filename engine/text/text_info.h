#pragma once
// What a text component's layout produced: per character, word, line, link and material.
// The model behind it is documented in engine/text/text_layout.h.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Material;
class Mesh;

struct TMP_CharacterInfo {
  uint32_t character = 0;  // the code point; U+FFFC for an inline sprite
  int index = 0;           // byte offset of the character (or its tag) in the source text
  bool isVisible = false;
  bool isSprite = false;
  int spriteIndex = -1;
  int materialReferenceIndex = 0;  // 0: the font's mesh info; 1: the sprites'
  int vertexIndex = -1;            // first of its four vertices in that mesh info; -1 when invisible
  int lineNumber = 0;
  float pointSize = 0;
  float baseLine = 0;
  float ascender = 0, descender = 0;  // the line's top and bottom at this character
  float origin = 0, xAdvance = 0;     // left and right edge of its cell
  Vector3 bottomLeft, topLeft, topRight, bottomRight;
  Color32 color;
};

struct TMP_WordInfo {
  int firstCharacterIndex = 0;
  int lastCharacterIndex = 0;
  int characterCount = 0;
};

struct TMP_LineInfo {
  int firstCharacterIndex = 0;
  int lastCharacterIndex = 0;
  int characterCount = 0;
  int visibleCharacterCount = 0;
  int firstVisibleCharacterIndex = -1;
  int lastVisibleCharacterIndex = -1;
  float length = 0;  // from the first cell's left edge to the last non-blank cell's right edge
  float ascender = 0, baseline = 0, descender = 0;
  float lineHeight = 0;
};

struct TMP_LinkInfo {
  std::string linkId;
  std::string linkText;  // the characters between the tags, markup removed
  int linkTextfirstCharacterIndex = 0;
  int linkTextLength = 0;
  const std::string& GetLinkID() const { return linkId; }
  const std::string& GetLinkText() const { return linkText; }
};

// Four vertices per visible character of this material, in the order bottom left, top
// left, top right, bottom right; two triangles (0, 1, 2) and (2, 3, 0) per quad.
struct TMP_MeshInfo {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs0;  // the glyph's cell in the atlas (a sprite: the unit square)
  std::vector<Vector2> uvs2;  // x 0, y the character's scale (point size / 100)
  std::vector<Color32> colors32;
  std::vector<int> triangles;
  Ref<Material> material;
  Ref<Mesh> mesh;  // made on the first rebuild, refilled by later ones
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  void Clear();
  // Exchanges the quads whose first vertices are `a` and `b` (positions, colours and both
  // uv channels); a quad past the arrays is an ArgumentOutOfRangeException.
  void SwapVertexData(int a, int b);
  // New quad i = old quad order[i]; `order` must name each quad below its size once.
  void SortGeometry(const std::vector<int>& order);

 private:
  std::vector<Vector3> sortVertices_;
  std::vector<Vector2> sortUvs0_, sortUvs2_;
  std::vector<Color32> sortColors_;
};

class TMP_TextInfo {
 public:
  int characterCount = 0;
  int spriteCount = 0;
  int spaceCount = 0;
  int wordCount = 0;
  int linkCount = 0;
  int lineCount = 0;
  int pageCount = 0;
  int materialCount = 0;
  std::vector<TMP_CharacterInfo> characterInfo;
  std::vector<TMP_WordInfo> wordInfo;
  std::vector<TMP_LineInfo> lineInfo;
  std::vector<TMP_LinkInfo> linkInfo;
  std::vector<TMP_MeshInfo> meshInfo;

  // Empties the counts and lists, keeping the meshes and the storage.
  void Clear();
  // The word's characters as UTF-8.
  std::string GetWord(int wordIndex) const;
  // A deep copy of the mesh infos' vertex data, owned by this info: every call refreshes
  // and returns the same copy, reusing its storage.
  std::vector<TMP_MeshInfo>& CopyMeshInfoVertexData();

 private:
  std::vector<TMP_MeshInfo> meshInfoCopy_;
};

}  // namespace engine
