#pragma once
// The picture application: a page of thumbnails built from a PictureBook and a viewer
// page with one large picture, its title and caption, previous and next buttons and
// arrow-key paging. Thumbnails stand for pictures by sibling index, so previous, next
// and the arrow keys all go through the thumbnails' own click events.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/apps/pictures/picture_book.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PageNavigator;

class PictureViewer : public engine::MonoBehaviour {
  ENGINE_OBJECT(PictureViewer, engine::MonoBehaviour)

 public:
  // Child names of a thumbnail prefab.
  static constexpr const char* kThumbImage = "Image";
  static constexpr const char* kThumbTitle = "Title";
  static constexpr const char* kThumbCaption = "Caption";
  static constexpr const char* kDefaultViewerPage = "Viewer";
  // Aspect ratios of a thumbnail's picture: portrait, and landscape or square.
  static constexpr float kPortraitRatio = 0.5f;
  static constexpr float kLandscapeRatio = 1.8f;

  engine::Ref<PictureBook> book;
  engine::Ref<engine::Transform> thumbContent;
  engine::Ref<engine::GameObject> thumbPrefab;
  engine::Ref<engine::GameObject> windowObject;
  engine::Ref<engine::Image> pictureImage;
  engine::Ref<engine::Text> titleLabel;
  engine::Ref<engine::Text> captionLabel;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> previousButton;
  engine::Ref<PageNavigator> pageNavigator;
  bool sortByTitle = true;
  bool keyboardNavigation = true;
  std::string viewerPageName = kDefaultViewerPage;
  bool imported = false;
  int currentIndex = 0;

  void Start() override;
  void Update() override;

  void Rebuild();
  void ShowPicture(const engine::Ref<engine::Sprite>& sprite, const std::string& title, const std::string& caption);
  void UpdateNavButtons();

  void BuildThumbnails();
  void OnThumbnailClicked(int siblingIndex);
  void ShowNext();
  void ShowPrevious();
  void ShowIndex(int index);

  static void Declare(engine::Declaration<PictureViewer>& d);

 private:
  void BindButtons();
  void ShowRecord(int index);
  void ClickThumbnail(int index);
  bool buttonsBound_ = false;
};

}  // namespace game
