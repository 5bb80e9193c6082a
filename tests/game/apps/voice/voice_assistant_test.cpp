/*
 * Drives a voice assistant through a simulated speech service and checks its cycle: wait for the
 * activation phrase, open a panel and listen for answers, then fold on an answer, a timeout or a
 * call to Close. The fixture builds the assistant switched off; a test adds its answers and then
 * calls Begin, which switches it on and runs one frame. Phrases go in through Hear, and the
 * results are read from the panel, the texts, the clip log and the running recognizers. The last
 * test runs the cycle on a full scene, fed by an input script.
 */
#include "game/apps/voice/voice_assistant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakeRect;

// An assistant with a folded panel, two sounds, greetings and answers on a desktop canvas,
// in 1/60 s frames.
class VoiceAssistantTest : public ::testing::Test {
 protected:
  VoiceAssistantTest() : scene(1.0 / 60.0) {
    // The play log is static and would carry clips over from an earlier test, so it is emptied
    // before anything can sound.
    AudioSource::ClearPlayLog();
    Ref<RectTransform> rect = MakeRect("AssistantPanel", scene.root(), Vector2(0, 0), Vector2(300, 100));
    GameObject& go = *rect->gameObject();
    // Inactive while it is built, so that both settings below are in place when the panel wakes.
    // With deactivateWhenCollapsed off it starts folded but still active.
    go.SetActive(false);
    go.AddComponent<CanvasGroup>();
    panel = go.AddComponent<CollapsiblePanel>();
    panel->useMaterialFade = false;
    panel->deactivateWhenCollapsed = false;
    go.SetActive(true);
    reply = MakeRect("Reply", rect.get(), Vector2(0, 0), Vector2(300, 40))->gameObject()->AddComponent<Text>();

    Ref<GameObject> host = GameObject::Create("Assistant");
    // The host is left inactive when the constructor ends, which gives each test room to add
    // answers before Begin wakes the assistant.
    host->SetActive(false);
    assistant = host->AddComponent<VoiceAssistant>();
    assistant->panel = panel;
    assistant->replyText = reply;
    assistant->audioSource = host->AddComponent<AudioSource>();
    assistant->activationClip = AudioClip::Create("Wake", 100, 1, 1000);
    assistant->closeClip = AudioClip::Create("Fold", 100, 1, 1000);
    assistant->greetings = {"Hi there"};
  }
  void TearDown() override {
    Time::set_timeScale(1.0f);
    EXPECT_EQ(uitest::UiScene::Problems(), "");
  }

  // Call this before Begin, which is when the answer keywords are gathered. The listener keeps the
  // raw pointer, so the fired vector must live as long as answers can still be heard.
  void AddAnswer(const std::string& keyword, std::vector<std::string>* fired, const std::string& tag) {
    VoiceAnswerEntry& a = assistant->answers.emplace_back();
    a.keyword = keyword;
    a.onAnswer.AddListener(std::function<void()>([fired, tag] { fired->push_back(tag); }));
  }
  // Meant to run once per test: a second call would add a second listener and count every close
  // twice.
  void Begin() {
    assistant->onClosed.AddListener(std::function<void()>([this] { ++closed; }));
    assistant->gameObject()->SetActive(true);
    scene.world.Step();
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const AudioPlayRecord& r : AudioSource::playLog()) out.push_back(r.clip);
    return out;
  }
  // The recognizer is null while the assistant listens for answers, so the pointer is tested
  // before it is asked whether it runs.
  bool WaitingForActivation() const {
    return assistant->activationRecognizer && assistant->activationRecognizer->IsRunning();
  }
  // The frame after the phrase lets the assistant finish reacting, so callers can check the
  // outcome straight away.
  void Hear(const std::string& text, ConfidenceLevel c) {
    speech().Hear(text, c);
    scene.world.Step();
  }
  static SpeechService& speech() { return SpeechService::Current(); }

  uitest::UiScene scene;
  Ref<CollapsiblePanel> panel;
  Ref<Text> reply;
  Ref<VoiceAssistant> assistant;
  int closed = 0;
};

TEST_F(VoiceAssistantTest, WakesOnTheActivationWordAndFoldsAfterTheTimeout) {
  std::vector<std::string> fired;
  AddAnswer("play music", &fired, "music");
  Begin();
  ASSERT_TRUE(WaitingForActivation());
  EXPECT_EQ(assistant->statusText, "Listening for: hello computer");
  EXPECT_FALSE(panel->isOpen);

  Hear("hello computer", ConfidenceLevel::Low);  // low confidence is accepted
  const double woke = Time::time();
  EXPECT_TRUE(panel->isOpen);
  EXPECT_EQ(reply->text(), "Hi there");
  EXPECT_FALSE(assistant->activationRecognizer);
  ASSERT_TRUE(assistant->answerRecognizer);
  EXPECT_EQ(assistant->statusText, "Listening for: play music");
  EXPECT_EQ(assistant->recognizedText, "");  // cleared when answer listening began
  EXPECT_EQ(Clips(), (std::vector<std::string>{"Wake", "Wake"}));  // twice on this path

  // Something that is no answer fires nothing and the timeout still runs.
  Hear("weather", ConfidenceLevel::High);
  EXPECT_TRUE(fired.empty());
  // -1 means not seen yet. The loop stores only the first frame on which activation listening is
  // back, and runs to 4.2 s so that a late timeout is still measured and then fails the upper
  // bound.
  double rewoke = -1;
  while (Time::time() - woke < 4.2) {
    scene.world.Step();
    if (rewoke < 0 && WaitingForActivation()) rewoke = Time::time() - woke;
  }
  EXPECT_GE(rewoke, 3.9);
  EXPECT_LE(rewoke, 4.1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel->isOpen);
  EXPECT_FALSE(assistant->answerRecognizer);
  EXPECT_EQ(Clips().back(), "Fold");
  // One running recognizer shows that the answer recognizer was stopped and did not stay on beside
  // the activation one.
  EXPECT_EQ(speech().RunningKeywordRecognizers(), 1);
}

TEST_F(VoiceAssistantTest, AnAnswerFiresEveryEntryOfItsKeywordOnceAndFolds) {
  std::vector<std::string> fired;
  AddAnswer("open music", &fired, "first");
  AddAnswer("show text", &fired, "other");
  AddAnswer("open music", &fired, "second");
  Begin();
  Hear("hello computer", ConfidenceLevel::High);
  Hear("open music", ConfidenceLevel::Medium);
  // Both entries with the spoken keyword fire, in the order they were added, and the entry between
  // them is passed over.
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(panel->isOpen);
  EXPECT_TRUE(WaitingForActivation());
  EXPECT_EQ(assistant->recognizedText, "");  // waiting again starts a new transcript
  // The timeout was stopped: nothing closes later, and hearing again fires nothing.
  for (int i = 0; i < 300; ++i) scene.world.Step();
  // 300 frames are 5 s, longer than the 4 s timeout. Zero also shows that folding after an answer
  // does not raise onClosed, unlike the timeout and Close.
  EXPECT_EQ(closed, 0);
  Hear("open music", ConfidenceLevel::High);
  EXPECT_EQ(fired.size(), 2u);

  // Woken by a button and not waiting afterwards, the transcript keeps the answer.
  assistant->listenOnStart = false;
  // With listenOnStart off, the answer is not followed by a return to activation listening. That
  // return is what clears the transcript, so here the line survives and no recognizer is left
  // running.
  assistant->Activate();
  Hear("show text", ConfidenceLevel::Low);
  EXPECT_EQ(fired.back(), "other");
  EXPECT_EQ(assistant->recognizedText, "show text (Low)\n");
  EXPECT_EQ(speech().RunningKeywordRecognizers(), 0);
}

TEST_F(VoiceAssistantTest, ReloadingKeywordsDoublesThemAndNeverListensTwice) {
  std::vector<std::string> fired;
  AddAnswer("yes", &fired, "yes");
  Begin();
  assistant->ReloadKeywords();
  // Reloading appends to the list without emptying it: Begin put in one "yes", and the reload adds
  // the same entry again.
  EXPECT_EQ(assistant->answerKeywords, (std::vector<std::string>{"yes", "yes"}));
  EXPECT_EQ(speech().RunningKeywordRecognizers(), 1);
  assistant->Activate();
  // The newest recognizer is the one Activate has just made for answers, and it receives the list
  // with its duplicate.
  EXPECT_EQ(speech().created().back().keywords, (std::vector<std::string>{"yes", "yes"}));
  // Close with activation listening already gone, then again with it running.
  assistant->Close();
  assistant->Close();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(speech().RunningKeywordRecognizers(), 1);
  // Calling Activate directly plays the wake clip once, where the spoken phrase plays it twice.
  // Each Close adds a fold clip, even when the panel is already folded.
  EXPECT_EQ(Clips(), (std::vector<std::string>{"Wake", "Fold", "Fold"}));
}

TEST_F(VoiceAssistantTest, TheLevelsListenersKeepHearingAfterDisableAndDictation) {
  Ref<GameObject> levelHost = GameObject::Create("LevelListener");
  int levelHeard = 0;
  // This recognizer belongs to the test, not to the assistant, and stands for another user of the
  // same speech system.
  auto level = KeywordRecognizer::Create({"hide"});
  level->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
      [&](const PhraseRecognizedEventArgs&) { ++levelHeard; }, nullptr));
  level->Start();
  Begin();

  assistant->StartDictation();
  Hear("hide", ConfidenceLevel::High);
  EXPECT_EQ(levelHeard, 0);  // deaf while dictating
  speech().DictationResult("what time is it");
  speech().DictationHypothesis("what");
  // A final dictation result is added to the transcript with a line break, while a hypothesis goes
  // only to the status text and leaves the transcript alone.
  EXPECT_EQ(assistant->recognizedText, "what time is it\n");
  EXPECT_EQ(assistant->statusText, "what\n");
  assistant->StopDictation();
  Hear("hide", ConfidenceLevel::High);
  EXPECT_EQ(levelHeard, 1);

  assistant->gameObject()->SetActive(false);
  // Disabling the assistant stops its own listening but must leave the shared system running, or
  // the level's recognizer would go deaf too.
  EXPECT_EQ(PhraseRecognitionSystem::Status(), SpeechSystemStatus::Running);
  Hear("hide", ConfidenceLevel::High);
  Hear("hello computer", ConfidenceLevel::High);
  EXPECT_EQ(levelHeard, 2);
  EXPECT_FALSE(panel->isOpen);
}

TEST_F(VoiceAssistantTest, HeardTextStaysOutOfTheLogUnlessAskedFor) {
  std::vector<std::string> fired;
  AddAnswer("yes", &fired, "yes");
  for (bool debug : {false, true}) {
    Log::Clear();
    assistant->debugLog = debug;
    // Only the first pass starts the assistant. The Close that ends the pass puts it back to
    // waiting, so the second pass can wake it again with debugLog on.
    if (!debug) Begin();
    Hear("hello computer", ConfidenceLevel::High);
    bool logged = false;
    for (const LogRecord& e : Log::records()) logged = logged || e.text.find("hello computer") != std::string::npos;
    EXPECT_EQ(logged, debug);
    assistant->Close();
  }
}

// The computer as shipped, spoken to by the demo's input script.
TEST(VoiceDemo, TheScriptedPhrasesWakeTheAssistantOpenMusicAndTimeOut) {
  World world;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/voice_demo.txt"));
  Ref<VoiceAssistant> assistant = FindObjectOfType<VoiceAssistant>();
  ASSERT_TRUE(assistant);
  Ref<AppWindow> music;
  // The true argument includes inactive objects, which is needed because a closed window is
  // switched off.
  for (auto& w : FindObjectsOfType<AppWindow>(true))
    if (w->gameObject()->name() == "MusicWindow") music = w;
  ASSERT_TRUE(music);
  // Times count from the start of the run and are not waits, so the calls must go in rising order.
  auto at = [&](float t) { world.RunUntil([t] { return Time::unscaledTime() >= t; }, 2000); };

  at(2.5f);
  EXPECT_TRUE(assistant->panel->isOpen);
  EXPECT_FALSE(assistant->replyText->text().empty());
  at(3.5f);
  // Between 2.5 s and 3.5 s the scripted answer both opened the music window and folded the panel.
  EXPECT_TRUE(music->isOpen);
  EXPECT_FALSE(assistant->panel->isOpen);
  at(7.9f);
  EXPECT_TRUE(assistant->panel->isOpen);  // "play a song" is no answer
  at(8.2f);
  EXPECT_FALSE(assistant->panel->isOpen);
  EXPECT_TRUE(assistant->activationRecognizer && assistant->activationRecognizer->IsRunning());
  EXPECT_EQ(testing_support::LogProblems(), "");
  for (const LogRecord& r : Log::records()) EXPECT_EQ(r.text.find("hello computer"), std::string::npos) << r.text;
}

}  // namespace
