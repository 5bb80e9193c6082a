#pragma once
// Marks how an object's static colliders take part in the bake: another area (area 1,
// "Not Walkable", makes them block only) or left out altogether. It applies to the
// object and, with applyToChildren, to its children that have no modifier of their own.
#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;

class NavMeshModifier : public Behaviour {
  ENGINE_OBJECT(NavMeshModifier, Behaviour)

 public:
  bool overrideArea() const { return overrideArea_; }
  void set_overrideArea(bool v) { overrideArea_ = v; }
  int area() const { return area_; }
  void set_area(int a) { area_ = a; }
  bool ignoreFromBuild() const { return ignoreFromBuild_; }
  void set_ignoreFromBuild(bool v) { ignoreFromBuild_ = v; }
  bool applyToChildren() const { return applyToChildren_; }
  void set_applyToChildren(bool v) { applyToChildren_ = v; }

  static void Declare(Declaration<NavMeshModifier>& d);

 private:
  bool overrideArea_ = false;
  int area_ = 0;
  bool ignoreFromBuild_ = false;
  bool applyToChildren_ = true;
};

}  // namespace engine
