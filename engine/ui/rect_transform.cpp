/*
 * Works out rectangles on demand: rect() climbs through parentRect() along the chain of rect
 * transforms with nothing cached, and AnchorReference() gives the point anchoredPosition() is
 * measured from. Setters that alter anchors, size or pivot go through Reshape(), which notes the
 * descendants' anchored positions, applies the change and writes them back. Loading uses those
 * setters, while cloning bypasses them with CopyLayoutFrom().
 */
#include "engine/ui/rect_transform.h"

#include <utility>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/data/field_codec.h"

namespace engine {

namespace {

// The layout values load through their setters, so the order of the keys in data does
// not matter; a copy takes the stored values as they are (the local position, which holds
// the anchored position, is copied with the transform).
class LayoutField final : public FieldInfo {
 public:
  using Getter = Vector2 (RectTransform::*)() const;
  using Setter = void (RectTransform::*)(const Vector2&);
  LayoutField(const char* name, Getter get, Setter set) : FieldInfo(name), get_(get), set_(set) {}

  void Load(void* target, const Json& value, LoadContext& ctx) const override {
    LoadContext::Scope s(ctx, name());
    Vector2 v;
    FieldCodec<Vector2>::Load(v, value, ctx);
    (static_cast<RectTransform*>(target)->*set_)(v);
  }
  Json Save(const void* target) const override {
    return FieldCodec<Vector2>::Save((static_cast<const RectTransform*>(target)->*get_)());
  }
  // The other fields do nothing here, so cloning depends on a field named anchorMin staying
  // registered.
  void Clone(void* dst, const void* src, const CloneContext&) const override {
    // Anchors, size and pivot go over in one step (see CopyLayoutFrom), by the first field.
    if (name() == "anchorMin")
      static_cast<RectTransform*>(dst)->CopyLayoutFrom(*static_cast<const RectTransform*>(src));
  }

 private:
  Getter get_;
  Setter set_;
};

// Stops at a plain transform: a rect below one measures against an empty parent rectangle, so
// changes further up cannot affect it.
void CollectDescendants(const Transform& t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  for (Transform* c : t.children())
    if (RectTransform* r = AsRect(c)) {
      out.emplace_back(r, r->anchoredPosition());
      CollectDescendants(*r, out);
    }
}

Vector2 Mul(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }

}  // namespace

const TypeInfo& RectTransform::StaticType() {
  static const TypeInfo& t = [] {
    TypeInfo& info = BuildTypeInfo<RectTransform>("RectTransform");
    auto add = [&](const char* n, LayoutField::Getter g, LayoutField::Setter s) {
      info.fields.push_back(std::make_unique<LayoutField>(n, g, s));
    };
    add("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin);
    add("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax);
    add("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
    add("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta);
    add("pivot", &RectTransform::pivot, &RectTransform::set_pivot);
    TypeRegistry::Add(info);
    // std::ref keeps the lambda's deduced return type from being a copy of the registered
    // TypeInfo.
    return std::ref(info);
  }();
  return t;
}
[[maybe_unused]] static const bool kRegisteredRectTransform = (RectTransform::StaticType(), true);

RectTransform* AsRect(Transform* t) { return dynamic_cast<RectTransform*>(t); }
const RectTransform* AsRect(const Transform* t) { return dynamic_cast<const RectTransform*>(t); }

// The positions must be collected before the change, while the old parent rectangles still exist
// to derive them from. This rect itself is not in the list, so `change` has to restore its own
// anchored position where needed.
template <class Fn>
void RectTransform::Reshape(Fn&& change) {
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  CollectDescendants(*this, kept);
  change();
  for (auto& [r, ap] : kept) r->set_anchoredPosition(ap);
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = AsRect(parentPtr());
  return p ? p->rect() : Rect();
}

// The pivot picks a point between the anchors, which is then mapped onto the parent's rectangle. A
// parent spanning x -100 to 100, anchors 0 and 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
  Rect p = parentRect();
  Vector2 a(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
  return Vector2(p.xMin() + p.width() * a.x, p.yMin() + p.height() * a.y);
}

// sizeDelta adds to the stretch between the anchors: parent width 200, anchors 0 and 1 and
// sizeDelta -20 give width 180, and pivot 0.5 puts xMin at -90.
Rect RectTransform::rect() const {
  Rect p = parentRect();
  Vector2 size(p.width() * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               p.height() * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = localPosition();
  Vector2 ref = AnchorReference();
  return Vector2(lp.x - ref.x, lp.y - ref.y);
}

void RectTransform::set_anchoredPosition(const Vector2& v) {
  Vector2 ref = AnchorReference();
  Vector3 lp = localPosition();
  set_localPosition(Vector3(ref.x + v.x, ref.y + v.y, lp.z));
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return Vector3(a.x, a.y, localPosition().z);
}

void RectTransform::set_anchoredPosition3D(const Vector3& v) {
  Vector2 ref = AnchorReference();
  set_localPosition(Vector3(ref.x + v.x, ref.y + v.y, v.z));
}

// The anchored position depends on the anchors, so it is read before they change and written back
// afterwards.
void RectTransform::set_anchorMin(const Vector2& v) {
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    anchorMin_ = v;
    set_anchoredPosition(ap);
  });
}

void RectTransform::set_anchorMax(const Vector2& v) {
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    anchorMax_ = v;
    set_anchoredPosition(ap);
  });
}

// AnchorReference() does not use sizeDelta_, so this rect's own position needs no restoring.
void RectTransform::set_sizeDelta(const Vector2& v) {
  Reshape([&] { sizeDelta_ = v; });
}

void RectTransform::set_pivot(const Vector2& v) {
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    pivot_ = v;
    set_anchoredPosition(ap);
  });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
}

void RectTransform::set_offsetMin(const Vector2& v) {
  Vector2 offset = v - offsetMin();
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    sizeDelta_ = sizeDelta_ - offset;
    set_anchoredPosition(ap + Mul(offset, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y)));
  });
}

void RectTransform::set_offsetMax(const Vector2& v) {
  Vector2 offset = v - offsetMax();
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    sizeDelta_ = sizeDelta_ + offset;
    set_anchoredPosition(ap + Mul(offset, pivot_));
  });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> c = GetLocalCorners();
  Matrix4x4 m = localToWorldMatrix();
  for (auto& p : c) p = m.MultiplyPoint3x4(p);
  return c;
}

// Solves rect()'s size formula for sizeDelta: size 150 in a parent of 200 with an anchor span of
// 0.5 needs 150 - 100 = 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  Rect p = parentRect();
  Vector2 sd = sizeDelta_;
  const float parentSize = i == 0 ? p.width() : p.height();
  const float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
  (i == 0 ? sd.x : sd.y) = size - parentSize * span;
  set_sizeDelta(sd);
}

// Both anchors meet at the edge, so sizeDelta is the size itself; the other axis keeps its values.
// Top with inset 10, size 40 and pivot 0.5 gives -10 - 20 = -30, and Bottom gives 10 + 20 = 30.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Reshape([&] {
    Vector2 ap = anchoredPosition();
    float& amin = i == 0 ? anchorMin_.x : anchorMin_.y;
    float& amax = i == 0 ? anchorMax_.x : anchorMax_.y;
    amin = anchor;
    amax = anchor;
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size;
    const float p = i == 0 ? pivot_.x : pivot_.y;
    (i == 0 ? ap.x : ap.y) = end ? -inset - size * (1.0f - p) : inset + size * p;
    set_anchoredPosition(ap);
  });
}

// The position is read under the old parent, because the new parent's rectangle moves the anchor
// reference.
void RectTransform::SetParentKeepingLayout(const Ref<Transform>& parent) {
  Vector3 ap = anchoredPosition3D();
  Reshape([&] {
    SetParent(parent, false);
    set_anchoredPosition3D(ap);
  });
}

// With a parent but no `like`, the anchored position held before the move stays.
void RectTransform::PlaceInLayout(Transform* parent, const Transform* like) {
  if (parent) SetParentKeepingLayout(Ref<Transform>(parent));
  if (const RectTransform* r = AsRect(like)) set_anchoredPosition3D(r->anchoredPosition3D());
  else if (!like && !parent) set_anchoredPosition(Vector2::zero());
}

void AttachKeepingLayout(Transform& child, Transform& parent) {
  if (RectTransform* r = AsRect(&child)) r->SetParentKeepingLayout(Ref<Transform>(&parent));
  else child.SetParent(Ref<Transform>(&parent), false);
}

// Descendants keep their local positions here, so their anchored positions may shift.
void RectTransform::CopyLayoutFrom(const RectTransform& other) {
  anchorMin_ = other.anchorMin_;
  anchorMax_ = other.anchorMax_;
  sizeDelta_ = other.sizeDelta_;
  pivot_ = other.pivot_;
  set_hasChanged(true);
}

}  // namespace engine
