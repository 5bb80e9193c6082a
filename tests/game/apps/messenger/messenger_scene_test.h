/*
 * Points the engine at a temp folder owned by the test, loads a scene with an optional input
 * script, and turns a contact's bubbles into records a test can compare. SetUp configures the
 * application before anything loads. LoadScene must succeed before Lines, Entry or Unread is
 * called, since they all go through the screen it finds. A second LoadScene in one test works on
 * the same folder.
 */
#pragma once
// A shipped scene with a messenger, started the way the runner starts it (its data and
// chat log in the test's own folder) and read back bubble by bubble.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/text.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/messenger_screen.h"

namespace testing_support {

inline std::string TextOf(const engine::Ref<engine::Transform>& root, const char* child) {
  engine::Ref<engine::Transform> t = root ? root->Find(child) : nullptr;
  engine::Ref<engine::Text> text = t ? t->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string("<none>");
}

// One bubble: "out" or "in" with its text and time, "typing", or "picture" with its time.
struct Line {
  std::string kind, text, time;
  bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.kind << ", \"" << l.text << "\", \"" << l.time << "\"}";
}

class MessengerSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationConfig c;
    c.persistentDataPath = dir.str() + "/persistent";
    c.dataPath = dir.str() + "/Game_Data";
    c.productName = "Game";
    engine::Application::Configure(c);
    engine::Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  }
  // The application's configuration is static state, so it is reset before another test configures
  // its own.
  void TearDown() override { engine::Application::Reset(); }

  // One start of the game: loads the scene and, when given, plays an input script of data/input/.
  void LoadScene(const std::string& scene, const std::string& script) {
    // Both logs are static too; without clearing them, Plays would also count sounds from an
    // earlier start.
    engine::Log::Clear();
    engine::AudioSource::ClearPlayLog();
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
    if (!script.empty())
      engine::InputService::Current()->PlayScript(
          engine::LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/" + script));
    screen = engine::FindObjectOfType<game::MessengerScreen>();
    ASSERT_TRUE(screen);
  }

  std::vector<Line> Lines(const std::string& contact) const {
    using game::MessengerScreen;
    std::vector<Line> out;
    engine::Ref<engine::Transform> content = screen->conversationsParent->Find(contact + MessengerScreen::kContentPath);
    // A conversation that isn't found fails the loop condition at once and gives an empty list.
    for (int i = 0; content && i < content->childCount(); ++i) {
      engine::Ref<engine::Transform> b = content->GetChild(i);
      // A destroyed bubble can still be a child for a while; skipping it keeps a typing indicator
      // on its way out from being reported.
      if (b->gameObject()->destroyPending()) continue;
      // Instances carry their prefab's name: "MessengerTyping(Clone)" becomes "MessengerTyping".
      // Without the suffix, find gives npos and the whole name is kept.
      const std::string kind = b->name().substr(0, b->name().find("(Clone)"));
      // Other kinds, such as a header or a notice, add no line, so positions in the result can
      // differ from child positions.
      if (kind == "MessengerOutgoingText" || kind == "MessengerIncomingText")
        out.push_back({kind == "MessengerOutgoingText" ? "out" : "in", TextOf(b, MessengerScreen::kMessageTextChild),
                       TextOf(b, MessengerScreen::kTextTimeChild)});
      else if (kind == "MessengerTyping")
        out.push_back({"typing", "", ""});
      else if (kind == "MessengerIncomingPicture")
        out.push_back({"picture", "", TextOf(b, MessengerScreen::kMediaTimeChild)});
    }
    return out;
  }
  engine::Ref<engine::Transform> Entry(const std::string& contact) const {
    return screen->contactListParent->Find(contact);
  }
  bool Unread(const std::string& contact) const {
    return Entry(contact)->GetComponent<game::ChatContactEntry>()->unreadMarker->activeSelf();
  }
  static int Plays(const std::string& clip) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& r : engine::AudioSource::playLog()) n += r.clip == clip;
    return n;
  }

  engine::test::TempDir dir;
  engine::Ref<game::MessengerScreen> screen;
};

}  // namespace testing_support
