/*
 * Shows the book's pictures as a row of thumbnails and one at a time in a viewer page.
 * BuildThumbnails first drops and sorts records, then adds one thumbnail per remaining picture in
 * list order, so a thumbnail's sibling position serves as the index into the book. The next and
 * previous buttons and the arrow keys go through ClickThumbnail, which presses the thumbnail's own
 * button; OnThumbnailClicked then shows the record, updates the buttons and turns the page. They
 * all work from currentIndex.
 */
#include "game/apps/pictures/picture_viewer.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "game/apps/common/culture_compare.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

using engine::Ref;

void PictureViewer::Declare(engine::Declaration<PictureViewer>& d) {
  d.Field("book", &PictureViewer::book)
      .Field("thumbContent", &PictureViewer::thumbContent)
      .Field("thumbPrefab", &PictureViewer::thumbPrefab)
      .Field("windowObject", &PictureViewer::windowObject)
      .Field("pictureImage", &PictureViewer::pictureImage)
      .Field("titleLabel", &PictureViewer::titleLabel)
      .Field("captionLabel", &PictureViewer::captionLabel)
      .Field("nextButton", &PictureViewer::nextButton)
      .Field("previousButton", &PictureViewer::previousButton)
      .Field("pageNavigator", &PictureViewer::pageNavigator)
      .Field("sortByTitle", &PictureViewer::sortByTitle)
      .Field("keyboardNavigation", &PictureViewer::keyboardNavigation)
      .Field("viewerPageName", &PictureViewer::viewerPageName)
      .Field("imported", &PictureViewer::imported)
      .Field("currentIndex", &PictureViewer::currentIndex)
      .Method("Rebuild", &PictureViewer::Rebuild)
      .Method("UpdateNavButtons", &PictureViewer::UpdateNavButtons)
      .Method("ShowNext", &PictureViewer::ShowNext)
      .Method("ShowPrevious", &PictureViewer::ShowPrevious)
      .Method("ShowIndex", &PictureViewer::ShowIndex);
}

ENGINE_REGISTER(PictureViewer)

void PictureViewer::Start() {
  // Arrow keys stay off until scene data enables the viewer (its window opening).
  set_enabled(false);
  if (imported) return;  // the importer rebuilds once it has added the player's pictures
  BuildThumbnails();
  BindButtons();
}

void PictureViewer::Rebuild() {
  BuildThumbnails();
  BindButtons();
}

void PictureViewer::BindButtons() {
  // Rebuild may run many times; a second set of listeners would make one press move two pictures.
  if (buttonsBound_) return;
  buttonsBound_ = true;
  Ref<PictureViewer> self(this);
  nextButton->onClick().AddListener(std::function<void()>([self] { self->ShowNext(); }));
  previousButton->onClick().AddListener(std::function<void()>([self] { self->ShowPrevious(); }));
}

void PictureViewer::BuildThumbnails() {
  pageNavigator = windowObject->GetComponent<PageNavigator>();
  for (int i = thumbContent->childCount() - 1; i >= 0; --i)
    engine::Object::Destroy(thumbContent->GetChild(i)->gameObject());

  PictureRecordList& pictures = book->pictures;
  // Sorts the book's own list, so the new order holds for whoever else reads it. Pictures whose
  // titles compare equal keep their order.
  if (sortByTitle)
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return CultureLess(a->title, b->title); });

  for (size_t i = 0; i < pictures.size();) {
    const PictureRecord& picture = *pictures[i];
    // Such records leave the book itself, not just the view, which keeps list and thumbnails
    // aligned. A picture without a sprite has no texture to measure below.
    if ((picture.imported && picture.removed) || !picture.sprite) {
      pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Ref<engine::GameObject> thumb =
        engine::Instantiate(thumbPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
    engine::AttachKeepingLayout(*thumb->transform(), *thumbContent);
    thumb->set_name(picture.title);

    Ref<engine::Transform> imageChild = thumb->transform()->Find(kThumbImage);
    imageChild->GetComponent<engine::Image>()->set_sprite(picture.sprite);
    Ref<engine::Texture> texture = picture.sprite->texture();
    // Only a picture taller than wide counts as portrait; a square one, say 512 by 512, gets the
    // landscape ratio.
    imageChild->GetComponent<engine::AspectRatioFitter>()->set_aspectRatio(
        texture->height() > texture->width() ? kPortraitRatio : kLandscapeRatio);
    thumb->transform()->Find(kThumbTitle)->GetComponent<engine::Text>()->set_text(picture.title);
    thumb->transform()->Find(kThumbCaption)->GetComponent<engine::Text>()->set_text(picture.caption);

    Ref<engine::Transform> thumbTransform = thumb->transform();
    Ref<PictureViewer> self(this);
    // The position is read at the click, not stored now, so it follows the thumbnail if its
    // siblings change.
    thumb->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>(
        [self, thumbTransform] { self->OnThumbnailClicked(thumbTransform->GetSiblingIndex()); }));
    ++i;
  }
}

void PictureViewer::ShowRecord(int index) {
  const PictureRecord& picture = *engine::At(book->pictures, index);
  pictureImage->set_sprite(picture.sprite);
  titleLabel->set_text(picture.title);
  captionLabel->set_text(picture.caption);
}

void PictureViewer::OnThumbnailClicked(int siblingIndex) {
  currentIndex = siblingIndex;
  ShowRecord(siblingIndex);
  UpdateNavButtons();
  pageNavigator->ShowPage(viewerPageName);
}

// Unlike a click on a thumbnail, this does not turn to the viewer page.
void PictureViewer::ShowIndex(int index) {
  currentIndex = index;
  ShowRecord(index);
  UpdateNavButtons();
}

// Shows a picture that need not be in the book; currentIndex and the navigation buttons stay as
// they were.
void PictureViewer::ShowPicture(const Ref<engine::Sprite>& sprite, const std::string& title,
                                const std::string& caption) {
  pictureImage->set_sprite(sprite);
  titleLabel->set_text(title);
  captionLabel->set_text(caption);
  pageNavigator->ShowPage(viewerPageName);
}

void PictureViewer::UpdateNavButtons() {
  const int n = static_cast<int>(book->pictures.size());
  // A single picture hides both buttons, whatever currentIndex holds.
  if (n == 1) {
    previousButton->gameObject()->SetActive(false);
    nextButton->gameObject()->SetActive(false);
    return;
  }
  // With three pictures, index 0 hides previous, index 1 shows both, and index 2 hides next
  // because 2 + 1 equals 3.
  previousButton->gameObject()->SetActive(currentIndex != 0);
  nextButton->gameObject()->SetActive(currentIndex + 1 != n);
}

void PictureViewer::ClickThumbnail(int index) {
  // There is no wrap-around: a step past either end throws.
  if (index < 0 || index >= thumbContent->childCount())
    throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  thumbContent->GetChild(index)->GetComponent<engine::Button>()->onClick().Invoke();
}

// Neither step checks the range itself; UpdateNavButtons hides the button at its end of the list,
// and ClickThumbnail throws if a call gets through.
void PictureViewer::ShowNext() { ClickThumbnail(currentIndex + 1); }
void PictureViewer::ShowPrevious() { ClickThumbnail(currentIndex - 1); }

void PictureViewer::Update() {
  if (!keyboardNavigation) {
    // Without keyboard navigation the component turns itself off at its first update.
    set_enabled(false);
    return;
  }
  // The keys act only while the viewer page is the current one.
  if (engine::At(pageNavigator->pages, pageNavigator->currentIndex).name != viewerPageName) return;
  const int n = static_cast<int>(book->pictures.size());
  // The range is tested here, so a key press at either end is ignored instead of throwing. If both
  // keys go down together, left wins unless the first picture is showing.
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow) && currentIndex > 0)
    ClickThumbnail(currentIndex - 1);
  else if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow) && currentIndex < n - 1)
    ClickThumbnail(currentIndex + 1);
}

}  // namespace game
