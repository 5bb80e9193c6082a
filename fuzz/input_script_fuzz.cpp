// libFuzzer target for the input-script parser: any text either parses into events or is
// refused with ParseError naming the file and line, with script text echoed only as a
// short prefix. Anything else (another exception, a crash, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const engine::InputEvent& e : engine::ParseInputScript(text, "fuzz.txt"))
      if (e.line < 1 || e.time < 0) __builtin_trap();
  } catch (const engine::ParseError& e) {
    if (e.file() != "fuzz.txt" || e.line() < 1) __builtin_trap();
    // The message may quote a few short prefixes, never a whole long token.
    if (e.message().size() > 1024) __builtin_trap();
  }
  return 0;
}
