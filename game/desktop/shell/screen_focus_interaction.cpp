/*
 * Moves the view camera up to a screen in the scene and back, and switches the screen's canvas
 * between a picture on a render texture and an overlay that takes input. Two flags hold the state:
 * entry needs playerInRange without isViewing, the exit key needs the reverse, and EnterView
 * leaves both false for the move in. EnterView and ExitView set up canvas, cursor and events and
 * start the routines; MoveIn and MoveOut change isViewing once the camera has arrived. Start has
 * to run first, as it creates the texture and finds the canvas group.
 */
#include "game/desktop/shell/screen_focus_interaction.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"

using namespace engine;

namespace game {

// The move and blend routines are started and stopped by name, so they have to stay registered
// under the constants that EnterView and ExitView use.
void ScreenFocusInteraction::Declare(Declaration<ScreenFocusInteraction>& d) {
  d.Field("audioSources", &ScreenFocusInteraction::audioSources)
      .Field("viewCamera", &ScreenFocusInteraction::viewCamera)
      .Field("screenCamera", &ScreenFocusInteraction::screenCamera)
      .Field("screenImage", &ScreenFocusInteraction::screenImage)
      .Field("viewPoint", &ScreenFocusInteraction::viewPoint)
      .Field("screenCanvas", &ScreenFocusInteraction::screenCanvas)
      .Field("extraObject", &ScreenFocusInteraction::extraObject)
      .Field("hideCanvasAtStart", &ScreenFocusInteraction::hideCanvasAtStart)
      .Field("enterOnTrigger", &ScreenFocusInteraction::enterOnTrigger)
      .Field("lockCursorOnExit", &ScreenFocusInteraction::lockCursorOnExit)
      .Field("useScreenResolution", &ScreenFocusInteraction::useScreenResolution)
      .Field("textureWidth", &ScreenFocusInteraction::textureWidth)
      .Field("textureHeight", &ScreenFocusInteraction::textureHeight)
      .Field("playerTag", &ScreenFocusInteraction::playerTag)
      .Field("enterKey", &ScreenFocusInteraction::enterKey)
      .Field("exitKey", &ScreenFocusInteraction::exitKey)
      .Field("audioBlendSpeed", &ScreenFocusInteraction::audioBlendSpeed)
      .Field("moveDuration", &ScreenFocusInteraction::moveDuration)
      .Field("moveCurve", &ScreenFocusInteraction::moveCurve)
      .Field("positionMode", &ScreenFocusInteraction::positionMode)
      .Field("onEnter", &ScreenFocusInteraction::onEnter)
      .Field("onEntered", &ScreenFocusInteraction::onEntered)
      .Field("onExit", &ScreenFocusInteraction::onExit)
      .Field("onExited", &ScreenFocusInteraction::onExited)
      .Field("extraNumber", &ScreenFocusInteraction::extraNumber)
      .Field("isViewing", &ScreenFocusInteraction::isViewing)
      .Field("playerInRange", &ScreenFocusInteraction::playerInRange)
      .Field("returnPositionStored", &ScreenFocusInteraction::returnPositionStored)
      .Field("renderTexture", &ScreenFocusInteraction::renderTexture)
      .Field("canvasGroup", &ScreenFocusInteraction::canvasGroup)
      .Field("returnRotation", &ScreenFocusInteraction::returnRotation)
      .Field("returnPosition", &ScreenFocusInteraction::returnPosition)
      .Method("EnterView", &ScreenFocusInteraction::EnterView)
      .Method("ExitView", &ScreenFocusInteraction::ExitView)
      .Method("SetViewCameraEnabled", &ScreenFocusInteraction::SetViewCameraEnabled)
      .Routine(kMoveIn, &ScreenFocusInteraction::MoveIn)
      .Routine(kMoveOut, &ScreenFocusInteraction::MoveOut)
      .Routine(kBlendToFlat, &ScreenFocusInteraction::BlendToFlat)
      .Routine(kBlendToSpatial, &ScreenFocusInteraction::BlendToSpatial);
}

ENGINE_REGISTER(ScreenFocusInteraction)

void ScreenFocusInteraction::Start() {
  const int w = useScreenResolution ? Screen::width() : textureWidth;
  const int h = useScreenResolution ? Screen::height() : textureHeight;
  renderTexture = RenderTexture::New(w, h, 24, RenderTextureFormat::RGB111110Float);
  if (!screenCamera) {
    Debug::LogError("The screen view has no screen camera", this);
    return;
  }
  screenCamera->set_targetTexture(renderTexture);
  screenCamera->set_enabled(true);
  if (screenImage) screenImage->set_texture(renderTexture);
  else Debug::LogWarning("The screen view has no screen image; the monitor stays blank", this);
  canvasGroup = screenCanvas->GetComponent<CanvasGroup>();
  // The canvas takes no input until EnterView turns both settings on; ExitView turns them off
  // again.
  canvasGroup->set_interactable(false);
  canvasGroup->set_blocksRaycasts(false);
  if (hideCanvasAtStart) screenCanvas->gameObject()->SetActive(false);
  if (!viewCamera) viewCamera = Camera::main();
}

// With one flag set, the key for that state acts. With both flags equal the enter key still
// reaches EnterView, which returns because it wants playerInRange true and isViewing false.
void ScreenFocusInteraction::Update() {
  if (playerInRange && !isViewing) {
    if (Input::GetKeyDown(enterKey)) EnterView();
  } else if (!playerInRange && isViewing) {
    if (Input::GetKeyDown(exitKey)) ExitView();
  } else if (Input::GetKeyDown(enterKey)) {
    EnterView();  // refused while the camera moves in
  }
}

void ScreenFocusInteraction::OnTriggerEnter(Collider& other) {
  if (!other.gameObjectPtr()->CompareTag(playerTag)) return;
  playerInRange = true;
  // playerInRange is set first because EnterView refuses without it.
  if (enterOnTrigger) EnterView();
}

void ScreenFocusInteraction::OnTriggerExit(Collider& other) {
  if (other.gameObjectPtr()->CompareTag(playerTag)) playerInRange = false;
}

void ScreenFocusInteraction::EnterView() {
  if (!playerInRange || isViewing) return;
  onEnter.Invoke();
  canvasGroup->set_interactable(true);
  canvasGroup->set_blocksRaycasts(true);
  screenCanvas->gameObject()->SetActive(true);
  Ref<Transform> cam = viewCamera->transform();
  // World mode takes the position on every entry. Otherwise the local position of the first entry
  // is kept, so a camera that has since moved still returns to that first place. The rotation is
  // taken anew in both modes.
  if (positionMode == ViewPositionMode::WorldEachTime) {
    returnPosition = cam->position();
  } else if (!returnPositionStored) {
    returnPosition = cam->localPosition();
    returnPositionStored = true;
  }
  returnRotation = cam->localRotation();
  // Cleared so that a second entry is refused during the move and so that Update can reach its
  // exit branch, which needs this flag false. MoveOut sets it again.
  playerInRange = false;
  Cursor::set_visible(true);
  Cursor::set_lockState(CursorLockMode::None);
  // Both moves write the camera's pose each frame, so a running one is stopped before the next
  // starts; two at once would pull the camera both ways.
  StopCoroutine(kMoveIn);
  StopCoroutine(kMoveOut);
  StartCoroutine(kMoveIn);
  // The blend routines read the first source, so they must not start on an empty list.
  if (!audioSources.empty()) {
    StopCoroutine(kBlendToFlat);
    StopCoroutine(kBlendToSpatial);
    StartCoroutine(kBlendToFlat);
  }
}

void ScreenFocusInteraction::ExitView() {
  onExit.Invoke();
  canvasGroup->set_interactable(false);
  canvasGroup->set_blocksRaycasts(false);
  // Undoes the end of MoveIn before the camera leaves: the canvas gives up the overlay and
  // screenCamera renders into the texture again.
  screenCanvas->set_renderMode(RenderMode::ScreenSpaceCamera);
  screenCamera->set_targetTexture(renderTexture);
  screenCamera->set_enabled(true);
  Cursor::set_visible(false);
  // Without the flag the lock state stays None, as EnterView left it.
  if (lockCursorOnExit) Cursor::set_lockState(CursorLockMode::Locked);
  StopCoroutine(kMoveIn);
  StopCoroutine(kMoveOut);
  StartCoroutine(kMoveOut);
  if (!audioSources.empty()) {
    StopCoroutine(kBlendToFlat);
    StopCoroutine(kBlendToSpatial);
    StartCoroutine(kBlendToSpatial);
  }
}

void ScreenFocusInteraction::SetViewCameraEnabled(bool value) { viewCamera->set_enabled(value); }

// Starts from the camera's present pose, so a move that interrupts another begins without a jump.
// The view point is read each frame, so a moving screen is followed, and unscaled time keeps the
// move going at a time scale of 0. A moveDuration of 0 skips the loop, and the division with it,
// and puts the camera at the end at once.
IEnumerator ScreenFocusInteraction::MoveIn() {
  Ref<Transform> cam = viewCamera->transform();
  float elapsed = 0.0f;
  const Vector3 startPosition = cam->position();
  const Quaternion startRotation = cam->rotation();
  while (elapsed < moveDuration) {
    // Time is added before use, so the last pass can overrun: with a duration of 1 s, 0.95 plus a
    // frame of 0.1 s evaluates the curve at 1.05. The clamp holds the position between the two
    // ends, and the exact pose is set after the loop.
    elapsed += Time::unscaledDeltaTime();
    const float c = moveCurve.Evaluate(elapsed / moveDuration);
    cam->set_position(startPosition + (viewPoint->position() - startPosition) * Mathf::Clamp01(c));
    cam->set_rotation(Quaternion::Slerp(startRotation, viewPoint->rotation(), c));
    co_yield nullptr;
  }
  cam->SetPositionAndRotation(viewPoint->position(), viewPoint->rotation());
  // Switched once the camera has arrived. An overlay canvas is drawn without a camera, so
  // screenCamera can stop.
  screenCanvas->set_renderMode(RenderMode::ScreenSpaceOverlay);
  screenCamera->set_enabled(false);
  isViewing = true;
  onEntered.Invoke();
}

IEnumerator ScreenFocusInteraction::MoveOut() {
  Ref<Transform> cam = viewCamera->transform();
  // The return position is kept in the space it was taken in; a world position becomes
  // local here, so a camera under a moved parent still returns to where it was.
  Vector3 target = returnPosition;
  // Without a parent, world and local positions are the same and need no conversion.
  if (positionMode == ViewPositionMode::WorldEachTime && cam->parentPtr())
    target = cam->parentPtr()->InverseTransformPoint(returnPosition);
  float elapsed = 0.0f;
  // Works in local space, unlike MoveIn, so the camera is carried along if its parent moves during
  // the return.
  const Vector3 startPosition = cam->localPosition();
  const Quaternion startRotation = cam->localRotation();
  while (elapsed < moveDuration) {
    elapsed += Time::unscaledDeltaTime();
    const float c = moveCurve.Evaluate(elapsed / moveDuration);
    cam->set_localPosition(startPosition + (target - startPosition) * Mathf::Clamp01(c));
    cam->set_localRotation(Quaternion::Slerp(startRotation, returnRotation, c));
    co_yield nullptr;
  }
  cam->SetLocalPositionAndRotation(target, returnRotation);
  isViewing = false;
  // EnterView cleared this flag, and a player who stayed in the trigger causes no new
  // OnTriggerEnter, so it is set here to allow the next entry. Both flags change before onExited,
  // so a listener can call EnterView at once.
  playerInRange = true;
  onExited.Invoke();
}

void ScreenFocusInteraction::SetAllBlends(float value) {
  for (auto& s : audioSources) s->set_spatialBlend(value);
}

// The first source stands for the whole list: its blend is the start value, and the loop ends when
// it is at 0.01 or below. From 1 with a speed of 2, 0.25 s gives t = 0.5 and a blend of 0.5, and
// the loop ends after about 0.5 s. audioBlendSpeed must be above 0, or t stays 0 and the loop does
// not end.
IEnumerator ScreenFocusInteraction::BlendToFlat() {
  float elapsed = 0.0f;
  const float b0 = audioSources.front()->spatialBlend();
  while (audioSources.front()->spatialBlend() > 0.01f) {
    const float t = Mathf::Clamp01(audioBlendSpeed * elapsed);
    SetAllBlends(b0 * (1.0f - t));
    elapsed += Time::unscaledDeltaTime();
    co_yield nullptr;
  }
  SetAllBlends(0.0f);
}

IEnumerator ScreenFocusInteraction::BlendToSpatial() {
  float elapsed = 0.0f;
  const float b0 = audioSources.front()->spatialBlend();
  while (audioSources.front()->spatialBlend() < 0.99f) {
    const float t = Mathf::Clamp01(audioBlendSpeed * elapsed);
    SetAllBlends(b0 + (1.0f - b0) * t);
    elapsed += Time::unscaledDeltaTime();
    co_yield nullptr;
  }
  // The loop stops just short of the end, at 0.99 or above, so the exact value is set here.
  SetAllBlends(1.0f);
}

}  // namespace game
