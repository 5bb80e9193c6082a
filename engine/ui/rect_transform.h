#pragma once
// The interface's transform: a rectangle placed by anchors in its parent's rectangle.
//
// As in the engine, the local position is what is stored; anchoredPosition is the pivot's
// offset from the anchor reference point, derived from it. Changing a rectangle's size,
// pivot or anchors re-places its descendants so that their anchored positions and sizes
// stay as they were. A RectTransform whose parent is not one places itself against an
// empty parent rectangle at the parent's origin.
//
// It replaces an object's plain Transform: `go->AddComponent<RectTransform>()`, or a
// component entry of type "RectTransform" in scene data, whose fields are anchorMin,
// anchorMax, anchoredPosition, sizeDelta and pivot (applied in that order, each keeping
// the others, like the setters).
#include <array>

#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class RectTransform : public Transform {
  ENGINE_OBJECT(RectTransform, Transform)

 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // In the local space, around the pivot.
  Rect rect() const;
  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(const Vector2& v);
  Vector2 anchoredPosition() const;
  void set_anchoredPosition(const Vector2& v);
  Vector3 anchoredPosition3D() const;
  void set_anchoredPosition3D(const Vector3& v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(const Vector2& v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(const Vector2& v);
  // The lower left corner's offset from the lower left anchor, and the upper right's from
  // the upper right anchor.
  Vector2 offsetMin() const;
  void set_offsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void set_offsetMax(const Vector2& v);

  // Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge and places the rect `inset` away from it with `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rect, or an empty one at the origin without a RectTransform parent.
  Rect parentRect() const;

  // Sets anchors, size and pivot at once without re-placing anything, as a copy does.
  void CopyLayoutFrom(const RectTransform& other);
  // SetParent(parent, false) keeping the anchored positions of this rect and of its
  // descendants, as the engine's does for rect transforms.
  void SetParentKeepingLayout(const Ref<Transform>& parent);
  // By the anchored position: new ones start at their anchors.
  void PlaceInLayout(Transform* parent, const Transform* like) override;

 private:
  // Where the pivot sits in the parent's space when anchoredPosition is zero.
  Vector2 AnchorReference() const;
  // Runs `change` while keeping every descendant's anchored position.
  template <class Fn>
  void Reshape(Fn&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
};

// SetParent(parent, false), through SetParentKeepingLayout for a rect transform.
void AttachKeepingLayout(Transform& child, Transform& parent);

// The rect transform of a transform, or null when it has a plain one.
RectTransform* AsRect(Transform* t);
const RectTransform* AsRect(const Transform* t);

}  // namespace engine
