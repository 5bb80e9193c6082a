#pragma once
// The text package's text component, `TMP_Text`, with its 3D variant `TextMeshPro` and its
// interface variant `TextMeshProUGUI` (a Graphic, so the event system hits its rect).
//
// Rebuild model. Every property change sets havePropertiesChanged and queues the text;
// at the start of the render phase (after LateUpdate and the update loop's destroys,
// before cameras and end-of-frame routines, with or without a camera) the frame loop
// rebuilds each queued text that is active and enabled. A text that is inactive then
// keeps its flag and is queued again when it is enabled. ForceMeshUpdate rebuilds at
// once. A rebuild lays the text out (engine/text/text_layout.h) into the same
// TMP_TextInfo object, refills the mesh of every mesh info, clears the flag and raises
// TMPro_EventManager::TEXT_CHANGED_EVENT with the text, once per rebuild. A change of the
// RectTransform alone is not watched: it shows at the next rebuild.
//
// Drawing. A rebuild pushes every mesh info to its mesh, leaving out of the triangles the
// quads of characters at or past maxVisibleCharacters (they stay in the text info).
// UpdateVertexData pushes the mesh-info arrays again as edited, with no layout and no
// event; the meshes are what would be drawn.
//
// Geometry is in the object's local space: the rect of its RectTransform (added in place
// of a plain Transform when the component wakes: 20 x 5 for a 3D text, 200 x 50 for an
// interface text), around its pivot. With autoSizeTextContainer the rebuild first sets
// the rect's size to the preferred size (no wrapping).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/text/font_asset.h"
#include "engine/text/text_info.h"
#include "engine/ui/graphic.h"

namespace engine {

template <class C>
class Declaration;
class Material;
class Mesh;
class RectTransform;

// Packed: the low byte is horizontal, the high byte vertical (see text_layout.h).
enum class TextAlignmentOptions : int {
  TopLeft = 257,
  Top = 258,
  TopRight = 260,
  TopJustified = 264,
  Left = 513,
  Center = 514,
  Right = 516,
  Justified = 520,
  BottomLeft = 1025,
  Bottom = 1026,
  BottomRight = 1028,
  BottomJustified = 1032,
  BaselineLeft = 2049,
  Baseline = 2050,
  BaselineRight = 2052,
  MidlineLeft = 4097,
  Midline = 4098,
  MidlineRight = 4100,
  CaplineLeft = 8193,
  Capline = 8194,
  CaplineRight = 8196,
  Converted = 65535,
};

// A list of listeners called in the order added; a listener removed while the list is
// being called (even by itself) is skipped from then on and dropped once the call ends.
template <class Arg>
class FastAction {
 public:
  int Add(std::function<void(Arg)> fn) {
    listeners_.push_back({++nextId_, true, std::move(fn)});
    return nextId_;
  }
  void Remove(int id) {
    for (auto& l : listeners_)
      if (l.id == id && l.live) {
        l.live = false;
        removed_ = true;
      }
    if (depth_ == 0) Compact();
  }
  void Call(Arg a) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].live) listeners_[i].fn(a);
    if (--depth_ == 0) Compact();
  }
  size_t count() const {
    size_t c = 0;
    for (auto& l : listeners_) c += l.live ? 1 : 0;
    return c;
  }
  void Clear() {
    if (depth_ == 0) {
      listeners_.clear();
      return;
    }
    for (auto& l : listeners_) l.live = false;
    removed_ = true;
  }

 private:
  struct Listener {
    int id;
    bool live;
    std::function<void(Arg)> fn;
  };
  void Compact() {
    if (!removed_) return;
    std::erase_if(listeners_, [](const Listener& l) { return !l.live; });
    removed_ = false;
  }
  // A deque: a listener added during a call must not move the one that is running.
  std::deque<Listener> listeners_;
  int nextId_ = 0;
  int depth_ = 0;
  bool removed_ = false;
};

// Which mesh-info arrays UpdateVertexData pushes.
enum class TMP_VertexDataUpdateFlags : int {
  None = 0,
  Vertices = 1,
  Uv0 = 2,
  Uv2 = 4,
  Uv4 = 8,
  Colors32 = 16,
  All = 255,
};

class TMP_Text;

struct TMPro_EventManager {
  // Raised with the text after each rebuild. Emptied for every new world.
  static FastAction<Object*> TEXT_CHANGED_EVENT;
};

class TMP_Text : public Graphic {
  ENGINE_OBJECT(TMP_Text, Graphic)

 public:
  const std::string& text() const { return m_text; }
  // Unchanged text changes nothing.
  void set_text(const std::string& value);
  // The format with each "{i}" (i 0 or 1) replaced by that argument rounded to a whole
  // number and "{i:d}" by it with d decimals (0 to 9), rounded to nearest, ties to even;
  // NaN and infinities as "NaN", "Infinity", "-Infinity". Anything else stays as written.
  // Always marks the text changed.
  void SetText(const std::string& format, float arg0);
  void SetText(const std::string& format, float arg0, float arg1);
  static std::string FormatText(const std::string& format, const float* args, int count);

  void set_color(const Color& c) override;
  Ref<TMP_FontAsset> font() const { return m_fontAsset; }
  // Also takes the asset's material as the shared material.
  void set_font(const Ref<TMP_FontAsset>& f);
  Ref<Material> fontSharedMaterial() const { return m_sharedMaterial; }
  void set_fontSharedMaterial(const Ref<Material>& m);
  float fontSize() const { return m_fontSize; }
  void set_fontSize(float v) { Change(m_fontSize, v); }
  TextAlignmentOptions alignment() const { return m_textAlignment; }
  void set_alignment(TextAlignmentOptions v) { Change(m_textAlignment, v); }
  void set_alignment(int v) { Change(m_textAlignment, static_cast<TextAlignmentOptions>(v)); }
  bool enableWordWrapping() const { return m_enableWordWrapping; }
  void set_enableWordWrapping(bool v) { Change(m_enableWordWrapping, v); }
  bool enableKerning() const { return m_enableKerning; }
  void set_enableKerning(bool v) { Change(m_enableKerning, v); }
  bool extraPadding() const { return m_enableExtraPadding; }
  void set_extraPadding(bool v) { Change(m_enableExtraPadding, v); }
  bool richText() const { return m_isRichText; }
  void set_richText(bool v) { Change(m_isRichText, v); }
  bool isOrthographic() const { return m_isOrthographic; }
  void set_isOrthographic(bool v) { Change(m_isOrthographic, v); }
  bool isTextObjectScaleStatic() const { return m_IsTextObjectScaleStatic; }
  void set_isTextObjectScaleStatic(bool v) { Change(m_IsTextObjectScaleStatic, v); }
  bool isOverlay() const { return m_isOverlay; }
  void set_isOverlay(bool v) { Change(m_isOverlay, v); }
  bool autoSizeTextContainer() const { return m_autoSizeTextContainer; }
  void set_autoSizeTextContainer(bool v) { Change(m_autoSizeTextContainer, v); }
  // Kept for the game to switch; the stand-in lays out at `fontSize` either way.
  bool enableAutoSizing() const { return m_enableAutoSizing; }
  void set_enableAutoSizing(bool v) { Change(m_enableAutoSizing, v); }
  // Left, top, right, bottom.
  Vector4 margin() const { return m_margin; }
  void set_margin(const Vector4& v) { Change(m_margin, v); }

  // Adds the RectTransform when the object still has a plain Transform.
  RectTransform* rectTransform();

  // The size the text needs with no limit, or wrapping against `width`.
  Vector2 GetPreferredValues();
  Vector2 GetPreferredValues(float width, float height);

  // Characters from this index on are laid out and counted but not drawn; below 0 as 0.
  int maxVisibleCharacters() const { return m_maxVisibleCharacters; }
  void set_maxVisibleCharacters(int v) { Change(m_maxVisibleCharacters, v < 0 ? 0 : v); }
  // Centre and extents of the drawn quads as the last rebuild laid them out, in local
  // space; zero when nothing is drawn.
  Bounds bounds() const { return m_bounds; }

  bool havePropertiesChanged() const { return m_havePropertiesChanged; }
  // True queues a rebuild as any change does; false only clears the flag.
  void set_havePropertiesChanged(bool v);
  // The same object for the component's whole life.
  const TMP_TextInfo& textInfo() const { return m_textInfo; }
  TMP_TextInfo& textInfo() { return m_textInfo; }
  Ref<Mesh> mesh() const;
  void ForceMeshUpdate();
  int rebuildCount() const { return m_rebuildCount; }
  void UpdateVertexData() { UpdateVertexData(TMP_VertexDataUpdateFlags::All); }
  void UpdateVertexData(TMP_VertexDataUpdateFlags flags);
  // Takes `mesh`, already filled by the caller, as what mesh info `index` draws; an index
  // outside the mesh infos or no mesh changes nothing.
  void UpdateGeometry(const Ref<Mesh>& mesh, int index);
  int vertexPushCount() const { return m_vertexPushCount; }
  TMP_VertexDataUpdateFlags lastVertexPushFlags() const { return m_lastVertexPushFlags; }

  // World units per point: 0.1 for a 3D text that is not orthographic, else 1.
  virtual float unitsPerPoint() const { return 1.0f; }

  // Sets havePropertiesChanged and queues the text for the next render phase.
  void SetPropertiesChanged();

  void Awake() override;

  static void Declare(Declaration<TMP_Text>& d);

 protected:
  virtual Vector2 DefaultSize() const { return {200.0f, 50.0f}; }
  void LifecycleEnable() override;

 private:
  friend class TextRebuildService;
  template <class T>
  void Change(T& field, const T& v) {
    if (field == v) return;
    field = v;
    SetPropertiesChanged();
  }
  struct Settings;
  void Rebuild();
  void FillMeshes();
  void PushMesh(size_t index, int flags);
  void ComputeBounds();

  std::string m_text;
  Ref<TMP_FontAsset> m_fontAsset;
  Ref<Material> m_sharedMaterial;
  float m_fontSize = 36.0f;
  TextAlignmentOptions m_textAlignment = TextAlignmentOptions::TopLeft;
  bool m_enableWordWrapping = true;
  bool m_enableKerning = true;
  bool m_enableExtraPadding = false;
  bool m_isRichText = true;
  bool m_isOrthographic = false;
  bool m_IsTextObjectScaleStatic = false;
  bool m_isOverlay = false;
  bool m_autoSizeTextContainer = false;
  bool m_enableAutoSizing = false;
  Vector4 m_margin;

  int m_maxVisibleCharacters = 99999;
  Bounds m_bounds;
  int m_vertexPushCount = 0;
  TMP_VertexDataUpdateFlags m_lastVertexPushFlags = TMP_VertexDataUpdateFlags::None;

  bool m_havePropertiesChanged = true;
  bool m_queued = false;
  int m_rebuildCount = 0;
  TMP_TextInfo m_textInfo;
};

// The 3D text; it brings a TextContainer.
class TextMeshPro : public TMP_Text {
  ENGINE_OBJECT(TextMeshPro, TMP_Text)

 public:
  float unitsPerPoint() const override { return isOrthographic() ? 1.0f : 0.1f; }
  void Awake() override;

 protected:
  Vector2 DefaultSize() const override { return {20.0f, 5.0f}; }
};

class TextMeshProUGUI : public TMP_Text {
  ENGINE_OBJECT(TextMeshProUGUI, TMP_Text)
};

// The 3D text's old container: its anchor places the text's rect by setting the pivot.
enum class TextContainerAnchors : int {
  TopLeft = 0,
  Top = 1,
  TopRight = 2,
  Left = 3,
  Middle = 4,
  Right = 5,
  BottomLeft = 6,
  Bottom = 7,
  BottomRight = 8,
  Custom = 9,
};

class TextContainer : public MonoBehaviour {
  ENGINE_OBJECT(TextContainer, MonoBehaviour)

 public:
  TextContainerAnchors anchorPosition() const { return m_anchorPosition; }
  // Anchors 0 to 8 set the pivot (column / 2, 1 - row / 2) and mark the text changed;
  // Custom leaves the pivot alone.
  void set_anchorPosition(TextContainerAnchors a);
  void set_anchorPosition(int a) { set_anchorPosition(static_cast<TextContainerAnchors>(a)); }

  static void Declare(Declaration<TextContainer>& d);

 private:
  TextContainerAnchors m_anchorPosition = TextContainerAnchors::Middle;
};

}  // namespace engine
