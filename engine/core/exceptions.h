#pragma once
// The runtime failures the game relies on. The frame loop catches them around every
// callback and coroutine step, logs them and goes on.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& type, const std::string& message)
      : std::runtime_error(type + ": " + message), type_(type) {}
  const std::string& type() const { return type_; }

 private:
  std::string type_;
};

#define ENGINE_EXCEPTION(Name)                                                     \
  class Name : public Exception {                                                  \
   public:                                                                         \
    explicit Name(const std::string& message = "") : Exception(#Name, message) {} \
  };

ENGINE_EXCEPTION(NullReferenceException)
ENGINE_EXCEPTION(InvalidCastException)
ENGINE_EXCEPTION(IndexOutOfRangeException)
ENGINE_EXCEPTION(ArgumentException)
ENGINE_EXCEPTION(ArgumentOutOfRangeException)
ENGINE_EXCEPTION(ArgumentNullException)
ENGINE_EXCEPTION(InvalidOperationException)
ENGINE_EXCEPTION(KeyNotFoundException)
ENGINE_EXCEPTION(FormatException)
ENGINE_EXCEPTION(IOException)
#undef ENGINE_EXCEPTION

// Index into a sequence the way the runtime does: out of range throws.
template <class Seq>
auto& At(Seq& seq, long long index) {
  if (index < 0 || static_cast<unsigned long long>(index) >= seq.size())
    throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  return seq[static_cast<size_t>(index)];
}

}  // namespace engine
