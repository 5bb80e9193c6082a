// The messenger's start with a chat log of 10,000 records (three contacts, messages of
// typical length, some with line breaks and at signs to unescape): the whole start frame,
// the replay alone, and the file read without a messenger.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/io/file.h"
#include "engine/io/text_reader.h"
#include "game/apps/messenger/chat_history_file.h"
#include "tests/game/apps/messenger/chat_history_file_fixture.h"

namespace bench {

using namespace chatlogtest;

constexpr int kRecords = 10000;

const std::vector<ContactSpec> kContacts = {
    {"Mia", {"are you there?", "yes"}, {}},
    {"Bob", {"hey", "hello"}, {}},
    {"Eve", {"who?"}, {}},
};

// One temp folder with the log, for the whole run.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string base = std::filesystem::temp_directory_path().string() + "/chat-log-bench-XXXXXX";
    const char* dir = mkdtemp(base.data());
    std::string f = dir ? dir : "/tmp";
    UseDataFolder(f);
    std::string text = std::string(ChatHistoryFile::kHeader) + "\n";
    for (int i = 0; i < kRecords; ++i) {
      const std::string message = i % 10 == 0 ? "see you at the mill\nat nine, mail me@home"
                                              : "message number " + std::to_string(i) + " of the night";
      text += ChatHistoryFile::FormatRecord({kContacts[static_cast<size_t>(i % 3)].name, ChatHistoryFile::kTextKind,
                                             i % 2 ? ChatHistoryFile::kReceivedWord : ChatHistoryFile::kSentWord,
                                             message, std::to_string(i / 60 % 24) + ":" + std::to_string(i % 60)});
    }
    std::filesystem::create_directories(f + "/ChatLogs");
    std::ofstream(LogPathIn(f), std::ios::binary) << text;
    return f;
  }();
  return folder;
}

void PerRecord(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["per_record"] =
      benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The start frame: contacts built from their books, then the log replayed into them.
void BM_StartWithChatLog(benchmark::State& state) {
  Folder();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<MessengerRig> rig(std::in_place, kContacts);
    state.ResumeTiming();
    rig->world().Step();
    state.PauseTiming();
    if (rig->Bubbles("Mia").size() < kRecords / 3) state.SkipWithError("the log was not replayed");
    rig.reset();
    state.ResumeTiming();
  }
  PerRecord(state);
}
BENCHMARK(BM_StartWithChatLog)->Unit(benchmark::kMillisecond);

void BM_LoadAndReplay(benchmark::State& state) {
  Folder();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<MessengerRig> rig(std::in_place, kContacts);
    rig->screen->chatLog = nullptr;  // started without the log, replayed below
    rig->world().Step();
    state.ResumeTiming();
    rig->log->LoadAndReplay();
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  PerRecord(state);
}
BENCHMARK(BM_LoadAndReplay)->Unit(benchmark::kMillisecond);

// Reading and decoding the file and its records, without building bubbles.
void BM_ReadChatLogFile(benchmark::State& state) {
  const std::string path = LogPathIn(Folder());
  size_t complete = 0;
  for (auto _ : state) {
    ChatLogReader reader;
    reader.ReadFile(engine::File::ReadAllBytes(path, engine::FileKind::ChatLog), [&](ChatLogLine kind) {
      if (kind == ChatLogLine::Time && reader.recordComplete()) ++complete;
    });
    benchmark::DoNotOptimize(complete);
  }
  PerRecord(state);
}
BENCHMARK(BM_ReadChatLogFile)->Unit(benchmark::kMillisecond);

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(bench::Folder(), ec);
  return 0;
}
