#pragma once
// Per-glyph vertex animation samples: a colour stepping through the characters, a shake
// per character, a shake and a jitter per line, and a random zoom drawn largest on top.
// The vertex work runs ten times a second, reusing its buffers between text changes.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector3.h"
#include "engine/text/text_info.h"

namespace engine {
template <class C>
class Declaration;
class TMP_Text;
}  // namespace engine

namespace game {

// Sets each mesh info's mesh vertices from arrays[j] and hands the mesh back to the text.
void PushGlyphMeshes(engine::TMP_Text& text, const std::vector<std::vector<engine::Vector3>>& arrays);

class GlyphColourCycler : public engine::MonoBehaviour {
  ENGINE_OBJECT(GlyphColourCycler, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> textComponent;

  void Awake() override;
  void Start() override;
  engine::IEnumerator CycleColours();

  static void Declare(engine::Declaration<GlyphColourCycler>& d);
};

// The text-changed subscription the four vertex demos share.
class GlyphVertexDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(GlyphVertexDemo, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> textComponent;
  bool textChanged = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // Own text only, or any text while the own one exists.
  virtual void OnTextChanged(engine::Object* changed);
  virtual engine::IEnumerator AnimateVertices() = 0;

  static void Declare(engine::Declaration<GlyphVertexDemo>& d);

 protected:
  // The common start of a routine: a fresh layout, and its first pass rebuilding.
  engine::TMP_TextInfo& BeginAnimation(engine::TMP_Text& text);
  // Whether a change of any text marks this demo.
  virtual bool anyTextMarks() const { return false; }

 private:
  int listener_ = 0;
};

class GlyphShakeDemo : public GlyphVertexDemo {
  ENGINE_OBJECT(GlyphShakeDemo, GlyphVertexDemo)

 public:
  float rotationScale = 1.0f;
  float unusedFactor = 1.0f;
  float offsetScale = 1.0f;

  engine::IEnumerator AnimateVertices() override;
  static void Declare(engine::Declaration<GlyphShakeDemo>& d);
};

// The per-line copy arrays the group shake and the jitter write into.
class GlyphLineDemo : public GlyphVertexDemo {
  ENGINE_OBJECT(GlyphLineDemo, GlyphVertexDemo)

 public:
  const std::vector<std::vector<engine::Vector3>>& copyArrays() const { return copies_; }
  engine::IEnumerator AnimateVertices() override;

 protected:
  bool anyTextMarks() const override { return true; }
  // Writes the animated positions of line `l`'s visible characters into the copies.
  virtual void AnimateLine(const engine::TMP_TextInfo& info, int l) = 0;
  std::vector<std::vector<engine::Vector3>> copies_;
};

class GlyphShakeGroupDemo : public GlyphLineDemo {
  ENGINE_OBJECT(GlyphShakeGroupDemo, GlyphLineDemo)

 public:
  float unusedFactorA = 1.0f;
  float unusedFactorB = 1.0f;
  float scaleSpread = 1.0f;
  float rotationScale = 1.0f;

  static void Declare(engine::Declaration<GlyphShakeGroupDemo>& d);

 protected:
  void AnimateLine(const engine::TMP_TextInfo& info, int l) override;
};

class GlyphJitterDemo : public GlyphLineDemo {
  ENGINE_OBJECT(GlyphJitterDemo, GlyphLineDemo)

 public:
  float unusedFactorA = 1.0f;
  float unusedFactorB = 1.0f;
  float unusedFactorC = 1.0f;

  static void Declare(engine::Declaration<GlyphJitterDemo>& d);

 protected:
  void AnimateLine(const engine::TMP_TextInfo& info, int l) override;
};

// Draw positions are numbered per mesh info, so each mesh info sorts only its own quads.
class GlyphZoomDemo : public GlyphVertexDemo {
  ENGINE_OBJECT(GlyphZoomDemo, GlyphVertexDemo)

 public:
  float unusedFactorA = 1.0f;
  float unusedFactorB = 1.0f;
  float unusedFactorC = 1.0f;

  engine::IEnumerator AnimateVertices() override;
  static void Declare(engine::Declaration<GlyphZoomDemo>& d);

 private:
  std::vector<std::vector<float>> scales_;      // per mesh info, per quad
  std::vector<std::vector<int>> drawOrder_;     // per mesh info
};

}  // namespace game
