/*
 * Puts together a picture viewer with its window, pages, labels and buttons, and offers short ways
 * to click thumbnails, tap keys and ask which page is showing. ViewerScene wires it all under an
 * inactive window, and Start wakes the window and runs one frame, in which the viewer builds its
 * thumbnails from the book. Pictures and viewer flags should therefore be set between the
 * constructor and Start, or be followed by a call to Rebuild. DataRoot points the shared resource
 * folder at the game's data for as long as the scene lives.
 */
#pragma once
// A picture viewer built in code on the test canvas: a window with a thumbnails page and
// a viewer page (each with the window animator's states), the viewer's labels and
// buttons, the shipped thumbnail prefab, and a book the test fills before Start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/data/resources.h"
#include "engine/data/scriptable_object.h"
#include "engine/input/input_state.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/page_navigator.h"

namespace pictureviewer_test {

using namespace engine;
using namespace game;
using uitest::MakeRect;

// The window and both pages are animated by state name, so each gets a controller with the full
// set of names; the quarter-second lengths are the same for all.
inline Ref<Animator> AddWindowAnimator(GameObject& go) {
  Ref<AnimatorController> c = AnimatorController::Create();
  for (const char* s : {"Idle", AppWindow::kOpenState, AppWindow::kCloseState, AppWindow::kMinimizeState,
                        AppWindow::kMaximizeState, AppWindow::kRestoreState})
    c->AddState(s, 0.25f);
  Ref<Animator> a = go.AddComponent<Animator>();
  // Without this an animator would fall back to its default state when its object is switched off
  // and on again.
  a->set_keepAnimatorStateOnDisable(true);
  a->set_runtimeAnimatorController(c);
  return a;
}

// A sprite over a whole texture of the given size.
inline Ref<Sprite> MakeSprite(int width, int height) {
  return Sprite::Create(Texture2D::New(width, height), Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                        Vector2(0.5f, 0.5f));
}

// Without a caption the title is used, so "A" gets "A caption" and pictures can be told apart by
// either label. An empty caption therefore cannot be asked for, but a null sprite can, to test
// that the viewer drops it.
inline std::shared_ptr<PictureRecord> Picture(const std::string& title, Ref<Sprite> sprite,
                                              const std::string& caption = "") {
  auto r = std::make_shared<PictureRecord>();
  r->title = title;
  r->caption = caption.empty() ? title + " caption" : caption;
  r->sprite = std::move(sprite);
  return r;
}

// Points Resources at a data folder (the repository's by default) while it lives.
class DataRoot {
 public:
  // The old root is saved before the new one is set, so nested uses unwind in order.
  explicit DataRoot(const std::string& dir = std::string(GAME_SOURCE_DIR) + "/data") : previous_(Resources::root()) {
    Resources::SetRoot(dir);
  }
  ~DataRoot() { Resources::SetRoot(previous_); }

 private:
  std::string previous_;
};

class ViewerScene : public uitest::UiScene {
 public:
  ViewerScene() {
    window = MakeRect("PictureWindow", root(), Vector2(0, 0), Vector2(800, 600));
    GameObject& w = *window->gameObject();
    w.SetActive(false);  // woken by Start() once the test has filled the book
    AddWindowAnimator(w);
    appWindow = w.AddComponent<AppWindow>();
    // The fixture builds no sidebar and no fade material, so the features that use them are
    // switched off.
    appWindow->hasSidebar = false;
    appWindow->useMaterialFade = false;
    appWindow->startHidden = false;
    navigator = w.AddComponent<PageNavigator>();

    thumbsPage = MakeRect("ThumbnailsPage", window.get(), Vector2(0, 0), Vector2(800, 600))->gameObject();
    AddWindowAnimator(*thumbsPage);
    content = MakeRect("Content", thumbsPage->transform().get(), Vector2(0, 0), Vector2(800, 600));
    viewerPage = MakeRect("ViewerPage", window.get(), Vector2(0, 0), Vector2(800, 600))->gameObject();
    AddWindowAnimator(*viewerPage);
    // The order counts: index 0 is the page showing after Start, and the names are what
    // CurrentPage returns.
    navigator->pages = {NavigatorPage{"Thumbnails", thumbsPage, nullptr}, NavigatorPage{"Viewer", viewerPage, nullptr}};

    Transform* vp = viewerPage->transform().get();
    picture = uitest::MakePanel("Picture", vp, Vector2(0, 40), Vector2(600, 400));
    title = MakeRect("Title", vp, Vector2(0, -200), Vector2(600, 30))->gameObject()->AddComponent<Text>();
    caption = MakeRect("Caption", vp, Vector2(0, -240), Vector2(600, 30))->gameObject()->AddComponent<Text>();
    previous = MakeButton("Previous", vp, -360);
    next = MakeButton("Next", vp, 360);

    book = ScriptableObject::CreateInstance<PictureBook>();
    // The viewer's pageNavigator is left unset on purpose of the build, which finds the navigator
    // on the window by itself.
    viewer = w.AddComponent<PictureViewer>();
    viewer->book = book;
    viewer->thumbContent = content;
    viewer->thumbPrefab = Resources::Load<GameObject>("PictureViewerThumbnail");
    viewer->windowObject = window->gameObject();
    viewer->pictureImage = picture;
    viewer->titleLabel = title;
    viewer->captionLabel = caption;
    viewer->nextButton = next;
    viewer->previousButton = previous;
  }

  // The prefab is checked here because a fatal gtest assertion cannot be used in a constructor. It
  // returns from Start alone, so the test body still runs on after a failure.
  void Start() {
    ASSERT_TRUE(viewer->thumbPrefab) << "the thumbnail prefab did not load";
    window->gameObject()->SetActive(true);
    world.Step();
  }

  // Thumbnails replaced by a rebuild stay children until the frame ends, so those pending
  // destruction are left out.
  std::vector<std::string> ThumbNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < content->childCount(); ++i) {
      Ref<GameObject> go = content->GetChild(i)->gameObject();
      if (!go->destroyPending()) out.push_back(go->name());
    }
    return out;
  }
  // Counts raw children, including any pending destruction. After a rebuild that replaces
  // thumbnails, step the world before using an index.
  Ref<Transform> Thumb(int i) const { return content->GetChild(i); }
  void ClickThumb(int i) const { Thumb(i)->GetComponent<Button>()->onClick().Invoke(); }
  // The checked access throws if the navigator's index is negative or past the last page.
  std::string CurrentPage() const { return navigator->pages.at(static_cast<size_t>(navigator->currentIndex)).name; }
  bool PreviousShown() const { return previous->gameObject()->activeSelf(); }
  bool NextShown() const { return next->gameObject()->activeSelf(); }
  // Holds the key for one frame and releases it for another, so that the next tap counts as a new
  // press.
  void TapKey(KeyCode key) {
    InputState::SetKey(key, true);
    world.Step();
    InputState::SetKey(key, false);
    world.Step();
  }

  // As a member it is built before the constructor body loads the thumbnail prefab. Being first
  // here, it is destroyed after the members below, and then restores the old root.
  DataRoot data;
  Ref<RectTransform> window;
  Ref<AppWindow> appWindow;
  Ref<PageNavigator> navigator;
  Ref<GameObject> thumbsPage, viewerPage;
  Ref<RectTransform> content;
  Ref<Image> picture;
  Ref<Text> title, caption;
  Ref<Button> previous, next;
  Ref<PictureBook> book;
  Ref<PictureViewer> viewer;

 private:
  static Ref<Button> MakeButton(const std::string& name, Transform* parent, float x) {
    Ref<Image> img = uitest::MakePanel(name, parent, Vector2(x, 0), Vector2(40, 40));
    return img->gameObject()->AddComponent<Button>();
  }
};

}  // namespace pictureviewer_test
