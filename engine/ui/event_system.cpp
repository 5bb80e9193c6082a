/*
 * Turns mouse or touch input into pointer events on scene objects. On Update only the earliest
 * enabled system works: it updates the canvases, then handles touches if there are any and the
 * mouse otherwise. A pointer is raycast, its front-most hit is stored in its PointerEventData, and
 * that record goes through the press, hover and drag steps, which read what earlier steps and
 * frames left in it. The list of enabled systems and the selected object are static and emptied by
 * the static reset; the pointer records belong to one system.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/selectable.h"

namespace engine {

Ref<Camera> PointerEventData::enterEventCamera() const {
  return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}

Ref<Camera> PointerEventData::pressEventCamera() const {
  return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}

// Sends down, up and click to the target or its ancestors without any raycast, filling in the
// press fields that handlers may read.
void SimulateClick(GameObject& target, PointerEventData& data) {
  Ref<GameObject> t(&target);
  data.set_eligibleForClick(true);
  data.set_pressPosition(data.position());
  data.set_rawPointerPress(t);
  data.pointerEnter = t;
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target, data);
  // A handler may destroy the target. The handle then tests false, and the `target` reference must
  // not be used again.
  if (!t) return;
  // As in the engine: an object that only takes clicks still owns the press.
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  if (!pressed) pressed = click;
  data.set_pointerPress(Ref<GameObject>(pressed));
  data.set_pointerClick(Ref<GameObject>(click));
  ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(target, data);
  if (!t) return;
  ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(target, data);
  data.set_eligibleForClick(false);
  data.set_pointerPress(nullptr);
  data.set_rawPointerPress(nullptr);
  data.set_pointerClick(nullptr);
}

// ---- the event system ---------------------------------------------------------------

namespace {

// Enabled systems in the order they were enabled; the front one is current.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

Ref<GameObject>& Selected() {
  static Ref<GameObject> selected;
  return selected;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        Systems().clear();
                                        Selected() = nullptr;
                                      }),
                                      true);

// In seconds, compared against unscaled time, so slowing or pausing the game's time does not
// change it.
constexpr float kDoubleClickTime = 0.3f;

// The engine's order of hits from different canvases: camera depth, then overlay sorting,
// sorting order, draw depth within one root canvas, distance, and the order found.
bool FrontFirst(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module && a.module && b.module) {
    Ref<Camera> ca = a.module->eventCamera(), cb = b.module->eventCamera();
    if (ca && cb && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
    const int pa = a.module->sortOrderPriority(), pb = b.module->sortOrderPriority();
    if (pa != pb) return pa > pb;
  }
  // Higher sorting order comes first, and this applies within one raycaster as well as between
  // two.
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Draw depths are comparable only under one root canvas. Depth 5 on one root says nothing
  // against depth 2 on another, so such a pair falls through to distance.
  if (a.depth != b.depth && a.module && b.module) {
    Ref<Canvas> ra = a.module->canvas() ? a.module->canvas()->rootCanvas() : nullptr;
    Ref<Canvas> rb = b.module->canvas() ? b.module->canvas()->rootCanvas() : nullptr;
    if (ra == rb) return a.depth > b.depth;
  }
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

// Finds the nearest object that is at or above both arguments. For A/B/C and A/D it returns A; for
// A/B/C and A/B it returns B. If either is null the result is null.
GameObject* Common(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->ParentObject())
    for (GameObject* y = b; y; y = y->ParentObject())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

void EventSystem::Declare(Declaration<EventSystem>& d) {
  d.Field("pixelDragThreshold", &EventSystem::m_DragThreshold)
      .Field("sendNavigationEvents", &EventSystem::m_SendNavigationEvents);
}

ENGINE_REGISTER(EventSystem)

Ref<EventSystem> EventSystem::current() {
  return Systems().empty() ? Ref<EventSystem>() : Ref<EventSystem>(Systems().front());
}

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
  // Removed from the list first, so exit handlers that ask for the current system no longer get
  // this one.
  std::erase(Systems(), this);
  // A pointer that leaves with the system tells what it was over.
  for (auto& p : m_Pointers) {
    // A null target sends exit to the whole hovered list; the record is then reset, dropping any
    // press or drag in progress.
    HandlePointerExitAndEnter(p, nullptr);
    p = PointerEventData();
  }
  for (auto& [id, p] : m_Touches) HandlePointerExitAndEnter(p, nullptr);
  m_Touches.clear();
  // Makes the next mouse pass start from the position it finds, instead of reporting a jump from
  // an old one.
  m_HavePosition = false;
}

Ref<GameObject> EventSystem::currentSelectedGameObject() const { return Selected(); }

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& go) {
  // Selecting the current object again sends no events.
  if (Selected() == go) return;
  Ref<GameObject> previous = Selected();
  BaseEventData data;
  // The deselect handler runs while the old object is still recorded as selected; the select
  // handler runs after the new one is stored.
  if (previous) ExecuteEvents::Execute<IDeselectHandler>(*previous, data);
  Selected() = go;
  if (go) ExecuteEvents::Execute<ISelectHandler>(*go, data);
  // Selectables keep the same selection.
  Ref<Selectable> selectable = go ? go->GetComponent<Selectable>() : nullptr;
  // An object without a Selectable can be selected here too; in that case the Selectable selection
  // is cleared.
  if (selectable)
    selectable->Select();
  else if (Selectable::currentSelected())
    Selectable::ClearSelection();
}

void EventSystem::NoteSelected(const Ref<GameObject>& go) { Selected() = go; }
// Clears only a matching object, so a notice about the previous selection cannot wipe out a newer
// one.
void EventSystem::NoteDeselected(const Ref<GameObject>& go) {
  if (Selected() == go) Selected() = nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  // Anything the caller had in the vector is discarded.
  results.clear();
  for (auto& r : GraphicRaycaster::enabledRaycasters())
    if (r && r->isActiveAndEnabled()) r->Raycast(eventData, results);
  std::stable_sort(results.begin(), results.end(), FrontFirst);
}

bool EventSystem::IsPointerOverGameObject() const {
  return static_cast<bool>(m_Pointers[0].pointerCurrentRaycast.gameObject);
}

const PointerEventData& EventSystem::pointerData(int button) const {
  // Out-of-range buttons are clamped: -1 reads the left button's record and 7 reads the last one.
  return m_Pointers[std::clamp(button, 0, 2)];
}

// Null for an unknown finger. Do not keep the result: the record is erased at the end of the pass
// in which the finger lifts, or when the system is disabled.
const PointerEventData* EventSystem::touchPointerData(int fingerId) const {
  auto it = m_Touches.find(fingerId);
  return it == m_Touches.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
  if (current().get() == this) Process();
}

void EventSystem::Process() {
  // Comes before the raycasts so that they test up-to-date canvases.
  Canvas::ForceUpdateCanvases();
  if (Input::touchCount() > 0) {
    ProcessTouches();
    return;
  }
  PointerEventData& left = m_Pointers[0];
  left.Reset();
  const Vector3 mouse = Input::mousePosition();
  const Vector2 pos(mouse.x, mouse.y);
  // On the first pass the position is seeded, which makes the delta below zero unless the cursor
  // is locked.
  if (!m_HavePosition) {
    left.set_position(pos);
    m_HavePosition = true;
  }
  if (Cursor::lockState() == CursorLockMode::Locked) {
    // A locked cursor points at nothing, so it is given negative coordinates and no movement.
    left.set_position(Vector2(-1.0f, -1.0f));
    left.set_delta(Vector2::zero());
  } else {
    left.set_delta(pos - left.position());
    left.set_position(pos);
  }
  left.set_scrollDelta(Input::mouseScrollDelta());
  left.set_button(PointerEventData::InputButton::Left);
  left.set_pointerId(-1);
  std::vector<RaycastResult> hits;
  RaycastAll(left, hits);
  // Hits are sorted front first. With none, a blank result replaces last frame's hit.
  left.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
  // One raycast serves all three buttons. The other two copy the left record's position, movement
  // and hit but keep their own press, click and drag state. Their ids continue downward: -2 and -3
  // after the left button's -1.
  for (int b = 1; b < 3; ++b) {
    PointerEventData& p = m_Pointers[b];
    p.Reset();
    p.set_position(left.position());
    p.set_delta(left.delta());
    p.set_scrollDelta(left.scrollDelta());
    p.pointerCurrentRaycast = left.pointerCurrentRaycast;
    p.pointerEnter = left.pointerEnter;
    p.set_button(static_cast<PointerEventData::InputButton>(b));
    p.set_pointerId(-1 - b);
  }

  ProcessPress(left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  // Hover follows the left record once per pass; a locked cursor passes null, so everything
  // hovered gets its exit.
  HandlePointerExitAndEnter(left, Cursor::lockState() == CursorLockMode::Locked
                                      ? nullptr
                                      : left.pointerCurrentRaycast.gameObject.get());
  ProcessDrag(left);
  for (int b = 1; b < 3; ++b) {
    ProcessPress(m_Pointers[b], Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b));
    ProcessDrag(m_Pointers[b]);
  }
  if (left.IsScrolling())
    if (GameObject* over = left.pointerCurrentRaycast.gameObject.get())
      if (GameObject* h = ExecuteEvents::GetEventHandler<IScrollHandler>(*over))
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(*h, left);
}

// Handles press, then release. Both flags can be true in one pass, and this order lets a quick tap
// complete as a click within it.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    data.set_eligibleForClick(true);
    data.set_delta(Vector2::zero());
    data.set_dragging(false);
    data.set_useDragThreshold(true);
    data.set_pressPosition(data.position());
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // A press outside the selected control drops the selection.
    Ref<Selectable> under;
    // Finds the nearest Selectable at or above the hit, so pressing a label inside the selected
    // button keeps that button selected.
    for (GameObject* g = over.get(); g && !under; g = g->ParentObject()) under = g->GetComponent<Selectable>();
    if (Selectable::currentSelected() && Selectable::currentSelected() != under) Selectable::ClearSelection();

    GameObject* newPressed = over ? ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(*over, data) : nullptr;
    GameObject* newClick = over ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(*over) : nullptr;
    // An object that only takes clicks becomes the pressed one, giving the repeat-click test below
    // something to compare.
    if (!newPressed) newPressed = newClick;
    const float time = Time::unscaledTime();
    if (newPressed && data.lastPress().get() == newPressed) {
      const float diff = time - data.clickTime();
      // Measured from the previous press, not the first. Presses on one object at 1.00, 1.20 and
      // 1.45 count 1, 2 and 3; another at 2.00 starts again at 1.
      data.set_clickCount(diff < kDoubleClickTime ? data.clickCount() + 1 : 1);
    } else {
      data.set_clickCount(1);
    }
    data.set_pointerPress(Ref<GameObject>(newPressed));
    data.set_rawPointerPress(over);
    data.set_pointerClick(Ref<GameObject>(newClick));
    data.set_clickTime(time);
    // Only the candidate is noted here; the drag itself begins in ProcessDrag once the pointer has
    // moved far enough.
    GameObject* drag = over ? ExecuteEvents::GetEventHandler<IDragHandler>(*over) : nullptr;
    data.set_pointerDrag(Ref<GameObject>(drag));
    if (drag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(*drag, data);
  }
  if (released) {
    // Goes to the object that took the press, even if the pointer has since moved elsewhere.
    if (GameObject* p = data.pointerPress().get()) ExecuteEvents::Execute<IPointerUpHandler>(*p, data);
    // Read again, because handlers run since the first read may have changed the hit or destroyed
    // its object.
    over = data.pointerCurrentRaycast.gameObject;
    GameObject* clickHandler = over ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(*over) : nullptr;
    // One copy of the handle: GCC 12 takes two temporaries for a use after free.
    const Ref<GameObject> click = data.pointerClick();
    // A click needs the same handler at press and release: pressing one button and releasing over
    // another sends none. ProcessDrag can also withdraw eligibility.
    if (click && click.get() == clickHandler && data.eligibleForClick())
      ExecuteEvents::Execute<IPointerClickHandler>(*clickHandler, data);
    // Drop is sent before end-drag, and pointerDrag is cleared only after both, so either handler
    // can still see what was dragged.
    if (data.pointerDrag() && data.dragging() && over)
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(*over, data);
    data.set_eligibleForClick(false);
    data.set_pointerPress(nullptr);
    data.set_rawPointerPress(nullptr);
    data.set_pointerClick(nullptr);
    if (data.pointerDrag() && data.dragging()) ExecuteEvents::Execute<IEndDragHandler>(*data.pointerDrag(), data);
    data.set_dragging(false);
    data.set_pointerDrag(nullptr);
    over = data.pointerCurrentRaycast.gameObject;
    if (over != data.pointerEnter) {
      // Going through null first gives every hovered object an exit, then the whole chain above
      // the new object an enter, shared ancestors included.
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, over.get());
    }
  }
}

void EventSystem::ProcessTouches() {
  std::vector<int> lifted;
  for (const Touch& t : Input::touches()) {
    const int id = t.fingerId();
    // Keeps the record of a finger already down; `fresh` is true only when one was just created.
    auto [it, fresh] = m_Touches.try_emplace(id);
    PointerEventData& data = it->second;
    data.Reset();
    const bool pressed = t.phase() == TouchPhase::Began;
    const bool released = t.phase() == TouchPhase::Ended || t.phase() == TouchPhase::Canceled;
    // A new contact has no earlier position to measure from, so its movement starts at zero.
    data.set_delta(fresh || pressed ? Vector2::zero() : t.position() - data.position());
    data.set_position(t.position());
    data.set_scrollDelta(Vector2::zero());
    data.set_button(PointerEventData::InputButton::Left);
    data.set_pointerId(id);
    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
    // A finger is over what it touches from the moment it lands.
    if (pressed) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
    ProcessPress(data, pressed, released);
    // A handler that switched the event system off took the fingers with it.
    if (!m_Touches.contains(id)) return;
    // A lifted finger hovers over nothing, so its exits follow the release events.
    if (released) {
      HandlePointerExitAndEnter(data, nullptr);
      lifted.push_back(id);
    } else {
      HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
      ProcessDrag(data, true);
    }
  }
  // Erased only after the loop, so a lifted finger's record can still be looked up while later
  // fingers' handlers run.
  for (int id : lifted) m_Touches.erase(id);
}

// Does nothing unless the pointer moved in this pass and a drag candidate was noted at the press.
// Touches ignore the cursor lock.
void EventSystem::ProcessDrag(PointerEventData& data, bool touch) {
  if (!data.IsPointerMoving() || (!touch && Cursor::lockState() == CursorLockMode::Locked) || !data.pointerDrag())
    return;
  if (!data.dragging()) {
    const float threshold = static_cast<float>(m_DragThreshold);
    // Compares squared lengths, which avoids a square root. With a threshold of 10, a move of (6,
    // 8) gives 100 and starts the drag; (6, 7) gives 85 and does not.
    const bool start = !data.useDragThreshold() ||
                       (data.pressPosition() - data.position()).sqrMagnitude() >= threshold * threshold;
    if (start) {
      // The begin handler runs before the dragging flag is set and may destroy its object, so
      // pointerDrag is tested again afterwards.
      ExecuteEvents::Execute<IBeginDragHandler>(*data.pointerDrag(), data);
      data.set_dragging(true);
    }
  }
  if (data.dragging() && data.pointerDrag()) {
    // The press was not a click: release it before the drag goes on.
    if (data.pointerPress() != data.pointerDrag()) {
      // For example, dragging a scrolling list by a button inside it releases the button, and
      // lifting the pointer later does not click it.
      if (GameObject* p = data.pointerPress().get()) ExecuteEvents::Execute<IPointerUpHandler>(*p, data);
      data.set_eligibleForClick(false);
      data.set_pointerPress(nullptr);
      data.set_rawPointerPress(nullptr);
    }
    // Tested once more, as the up handler may have destroyed the dragged object.
    if (data.pointerDrag()) ExecuteEvents::Execute<IDragHandler>(*data.pointerDrag(), data);
  }
}

// Sends exits from the old object up to the nearest shared ancestor, then enters from the new
// object up to it. Moving from List/Item1/Label to List/Item2 exits Label and Item1 and enters
// Item2; List gets neither.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // Iterates over a copy, because an exit handler may lead to changes in the record's own list.
    auto hovered = data.hovered;
    for (auto& h : hovered)
      if (GameObject* g = h.get()) ExecuteEvents::Execute<IPointerExitHandler>(*g, data);
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter && newEnter) return;
  GameObject* root = Common(data.pointerEnter.get(), newEnter);
  if (GameObject* old = data.pointerEnter.get()) {
    for (GameObject* g = old; g && g != root; g = g->ParentObject()) {
      // The handle shows whether the handler destroyed the object; if so the walk stops, since its
      // parent can no longer be read.
      Ref<GameObject> keep(g);
      ExecuteEvents::Execute<IPointerExitHandler>(*g, data);
      std::erase(data.hovered, keep);
      if (!keep) break;
    }
  }
  // Stored before the enter events, so their handlers already see the new object.
  data.pointerEnter = Ref<GameObject>(newEnter);
  std::vector<Ref<GameObject>> chain;
  // The chain is collected before any enter handler runs, so reparenting cannot change who is
  // told; objects destroyed meanwhile are skipped.
  for (GameObject* g = newEnter; g && g != root; g = g->ParentObject()) chain.emplace_back(g);
  for (auto& g : chain) {
    if (!g) continue;
    ExecuteEvents::Execute<IPointerEnterHandler>(*g, data);
    data.hovered.push_back(g);
  }
}

}  // namespace engine
