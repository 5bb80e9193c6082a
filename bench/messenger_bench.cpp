// The messenger's start with one conversation of 2,000 history bubbles, built from the
// shipped bubble, entry and panel prefabs: the start frame that builds the contact list
// and the conversation, per bubble.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/messenger_screen.h"

namespace bench {

using namespace engine;
using namespace game;

constexpr int kBubbles = 2000;

// A null parent leaves the new object at the top level, which is how the canvas itself is made.
Ref<Transform> Rect(const std::string& name, const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  Ref<RectTransform> rt = go->AddComponent<RectTransform>();
  if (parent) rt->SetParent(parent, false);
  return rt;
}

// A messenger with one contact whose book holds `bubbles` texts, both sides in turn.
struct Messenger {
  // The world is created in the initialiser list because the body starts making objects at once.
  explicit Messenger(int bubbles) : world(std::make_unique<World>()) {
    // Two steps up from this source file, then into data; a relative compiler path is resolved
    // against the working directory.
    Resources::SetRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string());
    Ref<Transform> canvas = Rect("Canvas", nullptr);
    canvas->gameObject()->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Ref<Transform> app = Rect("MessengerApp", canvas);
    screen = app->gameObject()->AddComponent<MessengerScreen>();
    MessengerScreen& s = *screen;
    s.contactListParent = Rect("Contacts", canvas);
    s.conversationsParent = Rect("Conversations", canvas);
    s.conversationPrefab = Resources::Load<GameObject>("MessengerConversation");
    s.contactEntryPrefab = Resources::Load<GameObject>("MessengerContactEntry");
    s.outgoingTextPrefab = Resources::Load<GameObject>("MessengerOutgoingText");
    s.incomingTextPrefab = Resources::Load<GameObject>("MessengerIncomingText");
    s.headerPrefab = Resources::Load<GameObject>("MessengerHeader");
    s.input = Rect("Input", canvas)->gameObject()->AddComponent<InputField>();

    Ref<ChatScriptBook> book = ScriptableObject::CreateInstance<ChatScriptBook>();
    for (int i = 0; i < bubbles; ++i) {
      ChatHistoryMessage m;
      m.side = i % 2 ? ChatSpeaker::Contact : ChatSpeaker::Player;
      m.text = "message number " + std::to_string(i) + " of the night";
      // Minutes run from 10 to 59, so they need no zero padding, and hours wrap at 24: bubble 125
      // reads "2:35" and bubble 1999 reads "9:59".
      m.time = std::to_string(i / 60 % 24) + ":" + std::to_string(10 + i % 50);
      book->history.push_back(std::move(m));
    }
    MessengerContact c;
    c.name = "alex";
    c.firstName = "Alex";
    c.lastName = "Mercer";
    c.book = book;
    // The contact must be in place before the first step, since that step runs Start, which builds
    // the conversation from it.
    s.contacts.push_back(c);
  }
  // The reference to the screen is let go before the world that holds the screen is destroyed.
  ~Messenger() {
    screen = nullptr;
    world.reset();
  }
  // Finds the conversation by the contact's name, so "alex" here must match the name set in the
  // constructor; a panel that is not found counts as 0.
  int Built() const {
    Ref<Transform> content = screen->conversationsParent->Find(std::string("alex") + MessengerScreen::kContentPath);
    return content ? content->childCount() : 0;
  }

  std::unique_ptr<World> world;
  Ref<MessengerScreen> screen;
};

// Start happens once per screen, so every iteration needs a new messenger. Its building, the check
// and its teardown all fall in paused stretches, leaving just the one step timed.
void BM_ConversationOf2000BubblesAtStart(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto messenger = std::make_unique<Messenger>(kBubbles);
    state.ResumeTiming();
    messenger->world->Step();  // Start: the entry, the panel, the header and every bubble
    state.PauseTiming();
    // The content holds the header besides the bubbles, so 2,000 bubbles make 2,001 children.
    if (messenger->Built() != kBubbles + 1) state.SkipWithError("the conversation was not built");
    messenger.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBubbles);
  // Inverting the rate turns bubbles per second into seconds per bubble: an iteration of 20 ms
  // would show as 10 microseconds.
  state.counters["per_bubble"] =
      benchmark::Counter(kBubbles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConversationOf2000BubblesAtStart)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
