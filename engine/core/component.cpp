/*
 * Lets a component answer for the game object it sits on: name, tag, transform and messages are
 * all forwarded there. The tag and message calls need an attached component, while the name also
 * works without one.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(Component)

Ref<GameObject> Component::gameObject() const { return Ref<GameObject>(gameObject_); }

Ref<Transform> Component::transform() const {
  // Checked here so that a detached component raises an exception the caller can catch.
  if (!gameObject_) throw NullReferenceException("component has no game object");
  return gameObject_->transform();
}
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }
// Attached components share their object's name; the component's own is used only while it is
// detached.
const std::string& Component::name() const {
  return gameObject_ ? gameObject_->name() : Object::name();
}
// Renaming an attached component therefore renames the game object, and its other components with
// it.
void Component::set_name(const std::string& n) {
  if (gameObject_) gameObject_->set_name(n);
  else Object::set_name(n);
}

void Component::SendMessage(const std::string& method) const { gameObject_->SendMessage(method); }
void Component::SendMessage(const std::string& method, const std::any& value,
                            bool requireReceiver) const {
  gameObject_->SendMessage(method, value, requireReceiver);
}
void Component::BroadcastMessage(const std::string& method) const {
  gameObject_->BroadcastMessage(method);
}
void Component::BroadcastMessage(const std::string& method, const std::any& value,
                                 bool requireReceiver) const {
  gameObject_->BroadcastMessage(method, value, requireReceiver);
}

void Component::DestroyNow() { Object::DestroyNow(); }

}  // namespace engine
