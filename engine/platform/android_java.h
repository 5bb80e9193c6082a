#pragma once
// A stand-in for the engine's Android bridge classes. There is no Java runtime here:
// classes are registered by name (tests, demos), their static methods give objects or
// none, and an object records each call (method, boxed arguments, call form) and answers
// from its responder. Every call is written to the log as an info line.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/exceptions.h"

namespace engine {

// What the Java side raised; the bridge passes it on unchanged.
class AndroidJavaException : public Exception {
 public:
  explicit AndroidJavaException(const std::string& message = "") : Exception("AndroidJavaException", message) {}
};

// One boxed argument. A value is any other object, which the engine converts itself.
struct JavaArg {
  enum class Kind { Bool, Int, Text, Value };
  Kind kind = Kind::Value;
  bool b = false;
  int32_t i = 0;
  std::optional<std::string> text;
  std::any value;

  static JavaArg Bool(bool v) { return {Kind::Bool, v, 0, {}, {}}; }
  static JavaArg Int(int32_t v) { return {Kind::Int, false, v, {}, {}}; }
  static JavaArg Text(std::optional<std::string> v) { return {Kind::Text, false, 0, std::move(v), {}}; }
  static JavaArg Value(std::any v) { return {Kind::Value, false, 0, {}, std::move(v)}; }
};
const char* ToString(JavaArg::Kind kind);

enum class JavaCallForm { NoResult, Bool, Text };
const char* ToString(JavaCallForm form);

struct JavaCall {
  std::string method;
  std::vector<JavaArg> args;
  JavaCallForm form = JavaCallForm::NoResult;
};

using JavaReply = std::variant<std::monostate, bool, std::optional<std::string>>;

class AndroidJavaObject {
 public:
  // Answers a call, or throws for a failure of the Java side; none answers false or none.
  using Responder = std::function<JavaReply(const JavaCall&)>;

  explicit AndroidJavaObject(std::string className, Responder responder = {})
      : className_(std::move(className)), responder_(std::move(responder)) {}

  void Call(const std::string& method, const std::vector<JavaArg>& args);
  bool CallBool(const std::string& method, const std::vector<JavaArg>& args);
  std::optional<std::string> CallText(const std::string& method, const std::vector<JavaArg>& args);

  const std::string& className() const { return className_; }
  const std::vector<JavaCall>& calls() const { return calls_; }
  void set_responder(Responder r) { responder_ = std::move(r); }

 private:
  JavaReply Send(const std::string& method, const std::vector<JavaArg>& args, JavaCallForm form);

  std::string className_;
  Responder responder_;
  std::vector<JavaCall> calls_;
};

class AndroidJavaClass {
 public:
  // A static method with no arguments that gives an object or none (nullptr).
  using StaticGetter = std::function<std::shared_ptr<AndroidJavaObject>()>;

  // An unregistered name is the Java side's class-not-found failure.
  explicit AndroidJavaClass(const std::string& className);
  ~AndroidJavaClass() { Dispose(); }
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

  std::shared_ptr<AndroidJavaObject> CallStatic(const std::string& method, const std::vector<JavaArg>& args);
  void Dispose();

  // The fake runtime: classes and their static methods, and what was done with them.
  static void RegisterClass(const std::string& className, const std::string& method, StaticGetter getter);
  static void ResetRuntime();
  static int staticCallCount();
  static int disposeCount();

 private:
  std::string className_;
  bool disposed_ = false;
};

}  // namespace engine
