/*
 * Start looks up a picture viewer in the scene and the window that holds it, then makes a click
 * run OnClick, which opens that window, turns to the viewer's page and hands over the picture,
 * title and caption. Those three are read at click time, so they may be set after Start has run.
 */
#include "game/apps/messenger/picture_viewer_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

void PictureViewerButton::Declare(engine::Declaration<PictureViewerButton>& d) {
  d.Field("image", &PictureViewerButton::image)
      .Field("button", &PictureViewerButton::button)
      .Field("viewer", &PictureViewerButton::viewer)
      .Field("viewerWindow", &PictureViewerButton::viewerWindow)
      .Field("picture", &PictureViewerButton::picture)
      .Field("title", &PictureViewerButton::title)
      .Field("caption", &PictureViewerButton::caption)
      .Method("OnClick", &PictureViewerButton::OnClick);
}

ENGINE_REGISTER(PictureViewerButton)

void PictureViewerButton::Start() {
  // The viewer usually sits on its closed, inactive window.
  viewer = engine::FindObjectOfType<PictureViewer>(/*includeInactive=*/true);
  // Without a viewer no listener is added, so a click does nothing instead of reaching the unset
  // window.
  if (!viewer) {
    engine::Debug::LogWarning("No picture viewer in the scene: this picture button will not open pictures", this);
    return;
  }
  // A viewer that has not built yet has no navigator of its own; its window has it.
  engine::Ref<PageNavigator> navigator = viewer->pageNavigator;
  if (!navigator) navigator = viewer->windowObject->GetComponent<PageNavigator>();
  viewerWindow = navigator->gameObject()->GetComponent<AppWindow>();
  engine::Ref<PictureViewerButton> self(this);
  button->onClick().AddListener(std::function<void()>([self] { self->OnClick(); }));
}

void PictureViewerButton::OnClick() {
  viewerWindow->Open();
  // There is no fallback here as in Start: the viewer's own navigator must be set by now.
  viewer->pageNavigator->ShowPage(viewer->viewerPageName);
  viewer->ShowPicture(picture, title, caption);
}

}  // namespace game
