#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {
// The test binary captures; each case here sets what it needs and puts it back.
struct CaptureGuard {
  bool before = Log::capturing();
  ~CaptureGuard() { Log::SetCapture(before); }
};
}  // namespace

TEST(Log, KeepsRecordsOnlyWhileCapturingListenersHearEither) {
  CaptureGuard guard;
  std::vector<std::string> heard;
  const int id = Log::AddListener([&](const LogRecord& r) { heard.push_back(r.text); });
  Log::SetCapture(false);
  EXPECT_TRUE(Log::records().empty()) << "turning capture off drops what was kept";
  Debug::Log("not kept");
  EXPECT_TRUE(Log::records().empty());
  EXPECT_FALSE(Log::Contains(LogType::Info, "not kept"));
  Log::SetCapture(true);
  Debug::LogWarning("kept");
  ASSERT_EQ(Log::records().size(), 1u);
  EXPECT_TRUE(Log::Contains(LogType::Warning, "kept"));
  EXPECT_EQ(heard, (std::vector<std::string>{"not kept", "kept"}));
  Log::RemoveListener(id);
}

TEST(Log, ListenersThatChangeTheListenerListWhileHearing) {
  CaptureGuard guard;
  Log::SetCapture(true);
  Log::Clear();
  std::vector<std::string> heard;
  int self = 0, added = 0;
  // Removes itself on its first record, adds a listener, and logs from inside.
  self = Log::AddListener([&](const LogRecord& r) {
    heard.push_back("self " + r.text);
    if (r.text != "first") return;
    Log::RemoveListener(self);
    for (int i = 0; i < 8; ++i)  // enough to move the list
      added = Log::AddListener([&heard](const LogRecord& r2) { heard.push_back("added " + r2.text); });
    Debug::Log("nested");
  });
  const int after = Log::AddListener([&](const LogRecord& r) { heard.push_back("after " + r.text); });
  Debug::Log("first");
  Debug::Log("second");
  // The nested record reaches the listeners present when it was written, less the removed one.
  std::vector<std::string> want = {"self first", "after nested"};
  for (int i = 0; i < 8; ++i) want.push_back("added nested");
  want.push_back("after first");
  want.push_back("after second");
  for (int i = 0; i < 8; ++i) want.push_back("added second");
  EXPECT_EQ(heard, want);
  ASSERT_EQ(Log::records().size(), 3u);
  EXPECT_EQ(Log::records()[0].text, "first") << "a record is kept before it is sent";
  for (int id = added - 7; id <= added; ++id) Log::RemoveListener(id);
  Log::RemoveListener(after);
}
