/*
 * Downloads one picture, shows it on this entry's own image and texts, and hands it to a
 * PictureViewer when the entry is clicked; a second component appends a ready sprite to that
 * viewer's book and has the viewer rebuild. Start, Reload and Load all run the same coroutine,
 * which binds the click only after a successful download. A clicked picture is written straight
 * into the viewer's widgets without entering the book.
 */
#include "game/apps/pictures/remote_image_loader.h"

#include <any>
#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/declare.h"
#include "engine/math/rect.h"
#include "engine/render/texture.h"
#include "engine/web/unity_web_request.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

using engine::Ref;

void RemoteImageLoader::Declare(engine::Declaration<RemoteImageLoader>& d) {
  d.Field("button", &RemoteImageLoader::button)
      .Field("viewer", &RemoteImageLoader::viewer)
      .Field("image", &RemoteImageLoader::image)
      .Field("titleText", &RemoteImageLoader::titleText)
      .Field("captionText", &RemoteImageLoader::captionText)
      .Field("title", &RemoteImageLoader::title)
      .Field("caption", &RemoteImageLoader::caption)
      .Field("address", &RemoteImageLoader::address)
      .Method("Reload", &RemoteImageLoader::Reload)
      .Method("Load", &RemoteImageLoader::Load)
      .Method("OnClicked", &RemoteImageLoader::OnClicked)
      .Routine(kLoadRoutine, &RemoteImageLoader::LoadRoutine);
}

ENGINE_REGISTER(RemoteImageLoader)

void RemoteImageLoader::Start() {
  if (!button) button = GetComponent<engine::Button>();
  StartCoroutine(kLoadRoutine, std::any(address));
}

// Reads the address field, which Load leaves alone, so a Reload after a Load goes back to the
// configured picture.
void RemoteImageLoader::Reload() { StartCoroutine(kLoadRoutine, std::any(address)); }

void RemoteImageLoader::Load(const std::string& otherAddress) { StartCoroutine(kLoadRoutine, std::any(otherAddress)); }

// The address is taken by value because the coroutine is still running after the call that started
// it has returned.
engine::IEnumerator RemoteImageLoader::LoadRoutine(std::string from) {
  std::shared_ptr<engine::UnityWebRequest> request = engine::UnityWebRequestTexture::GetTexture(from);
  co_yield request->SendWebRequest();
  // Only a decoded picture counts: a body that is no image (or too big) fails the request
  // like a network error would, rather than showing nothing.
  if (request->result() != engine::UnityWebRequest::Result::Success) {
    engine::Debug::Log("Picture '" + from + "' could not be loaded: " + request->error(), this);
    co_return;
  }
  Ref<engine::Texture2D> texture = engine::DownloadHandlerTexture::GetContent(*request);
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  // The sprite spans the whole texture with its pivot in the centre; at 100 pixels per unit a 200
  // by 100 texture becomes 2 by 1 units.
  image->set_sprite(engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), engine::Vector2(0.5f, 0.5f), kPixelsPerUnit));
  titleText->set_text(title);
  captionText->set_text(caption);
  // Every successful load binds again, so the old listener goes first; otherwise one click would
  // run OnClicked once per load.
  button->onClick().RemoveAllListeners();
  Ref<RemoteImageLoader> self(this);
  button->onClick().AddListener(std::function<void()>([self] { self->OnClicked(); }));
}

void RemoteImageLoader::OnClicked() {
  // Needs viewer to be set, since unlike PictureAddRelay::Add there is no search for one here.
  PictureViewer& v = *viewer;
  v.pictureImage->set_sprite(image->sprite());
  v.titleLabel->set_text(title);
  v.captionLabel->set_text(caption);
  v.pageNavigator->ShowPage(v.viewerPageName);
}

void PictureAddRelay::Declare(engine::Declaration<PictureAddRelay>& d) {
  d.Field("sprite", &PictureAddRelay::sprite)
      .Field("title", &PictureAddRelay::title)
      .Field("caption", &PictureAddRelay::caption)
      .Field("viewer", &PictureAddRelay::viewer)
      .Method("AddConfigured", &PictureAddRelay::AddConfigured);
}

ENGINE_REGISTER(PictureAddRelay)

void PictureAddRelay::AddConfigured() { Add(sprite, title, caption); }

void PictureAddRelay::Add(const Ref<engine::Sprite>& picture, const std::string& pictureTitle,
                          const std::string& pictureCaption) {
  // Each call makes a new record, so adding the same picture twice gives two entries.
  auto record = std::make_shared<PictureRecord>();
  record->sprite = picture;
  record->title = pictureTitle;
  record->caption = pictureCaption;
  // The search runs only while viewer is unset, and its result is kept for later calls.
  if (!viewer) viewer = engine::FindObjectOfType<PictureViewer>();
  viewer->book->pictures.push_back(std::move(record));
  viewer->Rebuild();
}

}  // namespace game
