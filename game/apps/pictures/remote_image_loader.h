#pragma once
// Picture entries fed from outside the picture book: RemoteImageLoader downloads its
// picture from an address (verified TLS, capped body, decoded within the image caps) and
// opens it in the viewer when clicked; PictureAddRelay adds a picture to the viewer's
// book from scene events. A failed download is logged and changes nothing.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PictureViewer;

class RemoteImageLoader : public engine::MonoBehaviour {
  ENGINE_OBJECT(RemoteImageLoader, engine::MonoBehaviour)

 public:
  static constexpr const char* kLoadRoutine = "LoadRoutine";
  static constexpr float kPixelsPerUnit = 100.0f;

  engine::Ref<engine::Button> button;
  engine::Ref<PictureViewer> viewer;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> captionText;
  std::string title;
  std::string caption;
  std::string address;

  void Start() override;
  void Reload();
  void Load(const std::string& otherAddress);
  void OnClicked();
  engine::IEnumerator LoadRoutine(std::string from);

  static void Declare(engine::Declaration<RemoteImageLoader>& d);
};

class PictureAddRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(PictureAddRelay, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Sprite> sprite;
  std::string title;
  std::string caption;
  engine::Ref<PictureViewer> viewer;

  void AddConfigured();
  void Add(const engine::Ref<engine::Sprite>& picture, const std::string& pictureTitle,
           const std::string& pictureCaption);

  static void Declare(engine::Declaration<PictureAddRelay>& d);
};

}  // namespace game
