#pragma once
// A button that opens the picture viewer's window and shows one picture there with its
// title and caption; the messenger's picture bubbles carry one.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AppWindow;
class PictureViewer;

class PictureViewerButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(PictureViewerButton, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  engine::Ref<PictureViewer> viewer;
  engine::Ref<AppWindow> viewerWindow;
  engine::Ref<engine::Sprite> picture;
  std::string title;
  std::string caption;

  void Start() override;
  void OnClick();

  static void Declare(engine::Declaration<PictureViewerButton>& d);
};

}  // namespace game
