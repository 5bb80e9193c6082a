/*
 * Takes the photo in a coroutine so that one frame can be drawn without the video overlay.
 * TakePhoto picks an active object to run PhotoRoutine, which switches the overlay off, waits for
 * the end of the frame, and has CaptureAndWrite read the screen and store the PNG. The busy flag
 * spans the routine and turns away further calls. PhotoRestore lives in the routine's frame and
 * undoes both changes when that frame is destroyed early.
 */
#include "game/items/camera_item.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/input/screen.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/render/back_buffer.h"
#include "engine/render/image_conversion.h"
#include "engine/render/texture.h"
#include "game/effects/analog_video_effect.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"

namespace game {

namespace {

// Puts back what the routine changed on whichever path it ends: done, failed, or stopped
// with its host.
struct PhotoRestore {
  engine::Ref<CameraItem> item;
  engine::Ref<AnalogVideoEffect> overlay;

  // Dropping the handle makes a second call do nothing, so the destructor can call this again
  // after the normal path already has.
  void Overlay() {
    if (overlay) overlay->set_enabled(true);
    overlay = nullptr;
  }
  ~PhotoRestore() {
    Overlay();
    if (item) item->busy = false;
  }
};

}  // namespace

std::string CameraItem::PhotoPath() {
  return engine::Path::Combine(engine::Application::persistentDataPath(), kPhotoFileName);
}

engine::Ref<AnalogVideoEffect> CameraItem::FindOverlay() {
  if (!viewMarker) viewMarker = engine::FindObjectOfType<PlayerViewMarker>();
  if (!viewMarker) return nullptr;
  engine::Ref<AnalogVideoEffect> overlay = viewMarker->GetComponent<AnalogVideoEffect>();
  // An overlay that is already off counts as none; otherwise the routine would switch it on when
  // it restores it.
  return overlay && overlay->isActiveAndEnabled() ? overlay : nullptr;
}

void CameraItem::TakePhoto() {
  if (busy) return;
  // Held, this object is inactive and cannot run a routine: the player's camera runs it.
  engine::MonoBehaviour* host = this;
  if (!gameObject()->activeInHierarchy()) {
    if (!viewMarker) viewMarker = engine::FindObjectOfType<PlayerViewMarker>();
    host = viewMarker ? static_cast<engine::MonoBehaviour*>(viewMarker.get()) : PlayerHands::instance.get();
  }
  if (!host) {
    engine::Debug::LogError("CameraItem: no active object to take the photo on; none taken.", this);
    return;
  }
  host->StartCoroutine(PhotoRoutine());
}

engine::IEnumerator CameraItem::PhotoRoutine() {
  PhotoRestore restore{engine::Ref<CameraItem>(this), nullptr};
  busy = true;
  co_yield nullptr;
  restore.overlay = FindOverlay();
  if (restore.overlay) restore.overlay->set_enabled(false);
  // The overlay must go off before this wait: the frame is then drawn without it, and the pixels
  // are read once drawing is over.
  co_yield engine::WaitForEndOfFrame();
  CaptureAndWrite();
  restore.Overlay();
  busy = false;
  // With the handle cleared, the destructor cannot reset a busy flag that by then belongs to a
  // later photo.
  restore.item = nullptr;
}

void CameraItem::CaptureAndWrite() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  std::string error;
  if (!engine::BackBuffer::SizeAllowed(w, h, &error)) {
    engine::Debug::LogError("CameraItem: no photo taken: " + error + ".", this);
    return;
  }
  engine::Ref<engine::Texture2D> picture = engine::Texture2D::New(w, h, engine::TextureFormat::RGB24, false);
  try {
    picture->ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    picture->Apply();
    const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*picture);
    if (!png.empty()) engine::File::ReplaceAtomically(PhotoPath(), png.data(), png.size());
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("CameraItem: the photo was not written: ") + e.what(), this);
  }
  // Reached after success and after a caught exception alike, so the texture is released on both
  // paths. The size check returns before there is a texture.
  engine::Object::DestroyImmediate(picture);
}

void CameraItem::Declare(engine::Declaration<CameraItem>& d) {
  d.Field("busy", &CameraItem::busy).Method("TakePhoto", &CameraItem::TakePhoto);
}
ENGINE_REGISTER(CameraItem)

}  // namespace game
