#pragma once
// Colliders: the shapes the physics world knows. A collider joins the world when it is
// enabled on an active object and leaves it when disabled, deactivated or destroyed. It
// belongs to the nearest Rigidbody on its object or above it; without one it is static.
// Shape settings are read when the collider joins the world and whenever a setter
// changes them; the object's scale is baked into the shape (a later scale change is seen
// when the object next moves or the collider is enabled again). Set "enabled": false in
// a collider's scene-data fields to load it disabled.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/declare.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Mesh;
class Rigidbody;
class RaycastHit;
struct ColliderProxy;

// A collider's shape in its object's space, before scaling.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size = Vector3::one();  // box
  float radius = 0.5f;            // sphere, capsule
  float height = 2.0f;            // capsule, end to end
  int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
};

class Collider : public Component {
  ENGINE_OBJECT(Collider, Component)

 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool v);
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool v);
  // World-space box around the shape; empty (all zeros) while not in the world.
  Bounds bounds() const;
  Ref<Rigidbody> attachedRigidbody() const;
  // A ray against this collider alone (layers and triggers do not matter).
  bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

  virtual ShapeDesc Describe() const = 0;
  // Whether the collider is in the physics world now.
  bool registered() const { return proxy_ != nullptr; }
  ColliderProxy* proxy() const { return proxy_; }

  static void Declare(Declaration<Collider>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;
  // Shape settings changed: rebuild the shape if in the world.
  void ShapeChanged();
  virtual void Register();
  virtual void Unregister();

 private:
  friend class PhysicsWorld;
  bool enabled_ = true;
  bool isTrigger_ = false;
  ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider)

 public:
  Vector3 center() const { return center_; }
  void set_center(const Vector3& v) { center_ = v; ShapeChanged(); }
  Vector3 size() const { return size_; }
  void set_size(const Vector3& v) { size_ = v; ShapeChanged(); }
  ShapeDesc Describe() const override;
  static void Declare(Declaration<BoxCollider>& d);

 private:
  Vector3 center_ = Vector3::zero();
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider)

 public:
  Vector3 center() const { return center_; }
  void set_center(const Vector3& v) { center_ = v; ShapeChanged(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; ShapeChanged(); }
  ShapeDesc Describe() const override;
  static void Declare(Declaration<SphereCollider>& d);

 private:
  Vector3 center_ = Vector3::zero();
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider)

 public:
  Vector3 center() const { return center_; }
  void set_center(const Vector3& v) { center_ = v; ShapeChanged(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; ShapeChanged(); }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; ShapeChanged(); }
  int direction() const { return direction_; }
  void set_direction(int d) { direction_ = d; ShapeChanged(); }
  ShapeDesc Describe() const override;
  static void Declare(Declaration<CapsuleCollider>& d);

 private:
  Vector3 center_ = Vector3::zero();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle mesh given as vertex and index lists in scene data (three indices per
// triangle, front faces counter-clockwise seen from outside). A non-convex mesh is
// static only: on a non-kinematic body it is left out with an error, as the engine
// refuses it. With `convex` set the hull of the vertices is used.
class MeshCollider : public Collider {
  ENGINE_OBJECT(MeshCollider, Collider)

 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Throws ArgumentException for an index list that is not whole triangles of valid vertices.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  bool convex() const { return convex_; }
  void set_convex(bool v) { convex_ = v; ShapeChanged(); }
  ShapeDesc Describe() const override;
  static void Declare(Declaration<MeshCollider>& d);
  // The mesh's vertices and triangles are copied in; null empties the shape.
  Ref<Mesh> sharedMesh() const;
  void set_sharedMesh(const Ref<Mesh>& mesh);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
  Ref<Object> sharedMesh_;
};

}  // namespace engine
