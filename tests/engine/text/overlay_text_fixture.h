#pragma once
// An interface text on an overlay canvas, where screen points are world x and y: two
// lines with a link, a word running past it and an inline sprite.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace texttest {

using namespace engine;

struct OverlayText {
  static constexpr const char* kText = "ab cd\n<link=\"id1\">ef</link>g <sprite=0>";

  OverlayText() {
    Ref<GameObject> root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    text = GameObject::Create("Text")->AddComponent<TextMeshProUGUI>();
    text->rectTransform()->SetParent(root->transform(), false);
    text->set_fontSize(10);
    text->set_text(kText);
  }
  Vector3 Screen(float localX, float localY) const { return text->transform()->TransformPoint(Vector3(localX, localY, 0)); }
  Vector3 CentreOf(int character) const {
    const TMP_CharacterInfo& c = text->textInfo().characterInfo[static_cast<size_t>(character)];
    return Screen((c.bottomLeft.x + c.topRight.x) / 2, (c.bottomLeft.y + c.topLeft.y) / 2);
  }
  World world;
  Ref<TMP_Text> text;
};

}  // namespace texttest
