#pragma once
// Reading a play run's --show lines back: the text a value had at a time stamp, and a
// vector's components.
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The value a show line gave at `stamp` ("t=6.000]"), as text; empty when none did.
inline std::string Shown(const std::string& out, const std::string& stamp, const std::string& what) {
  const std::string key = stamp + " show " + what + " = ";
  const size_t at = out.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return out.substr(from, out.find('\n', from) - from);
}

// "[1, 2.5, 3]" as its numbers.
inline std::vector<float> Vec(const std::string& text) {
  std::vector<float> v;
  std::stringstream s(text.substr(text.find('[') + 1));
  float x;
  while (s >> x) {
    v.push_back(x);
    s.ignore(1);
  }
  return v;
}

}  // namespace testing_support
