/*
 * Answers Java-style calls from an in-process table. RegisterClass fills the table, an
 * AndroidJavaClass checks its name against it, and CallStatic runs the registered getter to hand
 * out an object. Calls on that object go through Send, which logs and records them before asking
 * the responder; the typed wrappers then turn the reply into a value or an exception. The table
 * and both counters sit in one process-wide Runtime, so a class has to be registered before it is
 * constructed, and ResetRuntime drops everything at once.
 */
#include "engine/platform/android_java.h"

#include <map>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Runtime {
  std::map<std::string, std::map<std::string, AndroidJavaClass::StaticGetter>> classes;
  int staticCalls = 0;
  int disposes = 0;
};

Runtime& TheRuntime() {
  static Runtime runtime;
  return runtime;
}

std::string ArgText(const JavaArg& a) {
  switch (a.kind) {
    case JavaArg::Kind::Bool: return a.b ? "true" : "false";
    case JavaArg::Kind::Int: return std::to_string(a.i);
    // The quotes tell the text "null" from an absent text, which prints bare.
    case JavaArg::Kind::Text: return a.text ? "\"" + *a.text + "\"" : "null";
    case JavaArg::Kind::Value: return a.value.has_value() ? "<value>" : "null";
  }
  return {};
}

void LogCall(const std::string& target, const std::string& method, const std::vector<JavaArg>& args) {
  std::string line = "android: " + target + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ArgText(args[i]);
  Debug::Log(line + ")");
}

}  // namespace

const char* ToString(JavaArg::Kind kind) {
  switch (kind) {
    case JavaArg::Kind::Bool: return "bool";
    case JavaArg::Kind::Int: return "int";
    case JavaArg::Kind::Text: return "text";
    case JavaArg::Kind::Value: return "value";
  }
  return "?";
}

const char* ToString(JavaCallForm form) {
  switch (form) {
    case JavaCallForm::NoResult: return "no result";
    case JavaCallForm::Bool: return "bool";
    case JavaCallForm::Text: return "text";
  }
  return "?";
}

JavaReply AndroidJavaObject::Send(const std::string& method, const std::vector<JavaArg>& args, JavaCallForm form) {
  LogCall(className_, method, args);
  // Recorded before the responder runs, so a call whose responder throws still shows in calls().
  calls_.push_back({method, args, form});
  return responder_ ? responder_(calls_.back()) : JavaReply{};
}

void AndroidJavaObject::Call(const std::string& method, const std::vector<JavaArg>& args) {
  Send(method, args, JavaCallForm::NoResult);
}

bool AndroidJavaObject::CallBool(const std::string& method, const std::vector<JavaArg>& args) {
  JavaReply r = Send(method, args, JavaCallForm::Bool);
  if (auto* b = std::get_if<bool>(&r)) return *b;
  // Send gives monostate when no responder is set, so such an object answers false. A reply
  // holding text falls through to the throw.
  if (std::holds_alternative<std::monostate>(r)) return false;
  throw AndroidJavaException("java.lang.ClassCastException: " + method + " did not return a boolean");
}

std::optional<std::string> AndroidJavaObject::CallText(const std::string& method, const std::vector<JavaArg>& args) {
  JavaReply r = Send(method, args, JavaCallForm::Text);
  // The text reply is itself optional, so a null String and no reply both come back as nullopt.
  if (auto* t = std::get_if<std::optional<std::string>>(&r)) return *t;
  if (std::holds_alternative<std::monostate>(r)) return std::nullopt;
  throw AndroidJavaException("java.lang.ClassCastException: " + method + " did not return a String");
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) : className_(className) {
  // A throw here leaves no object, so the destructor does not run and disposeCount stays as it
  // was.
  if (!TheRuntime().classes.count(className))
    throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::CallStatic(const std::string& method,
                                                               const std::vector<JavaArg>& args) {
  if (disposed_) throw InvalidOperationException("The AndroidJavaClass was disposed.");
  LogCall(className_, method, args);
  // Counted before the lookup, so a call to an unknown method counts too, while one on a disposed
  // class does not.
  ++TheRuntime().staticCalls;
  auto& methods = TheRuntime().classes[className_];
  auto it = methods.find(method);
  if (it == methods.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError: no static method " + method + " in " + className_);
  // A method registered with an empty getter exists and gives nullptr; only an unknown name
  // throws.
  return it->second ? it->second() : nullptr;
}

void AndroidJavaClass::Dispose() {
  // The destructor comes here as well, so the flag keeps an explicit Dispose followed by
  // destruction at one count.
  if (disposed_) return;
  disposed_ = true;
  ++TheRuntime().disposes;
}

void AndroidJavaClass::RegisterClass(const std::string& className, const std::string& method, StaticGetter getter) {
  // Adds to a class that is already registered; the same method name again replaces its getter.
  TheRuntime().classes[className][method] = std::move(getter);
}

void AndroidJavaClass::ResetRuntime() { TheRuntime() = Runtime{}; }
int AndroidJavaClass::staticCallCount() { return TheRuntime().staticCalls; }
int AndroidJavaClass::disposeCount() { return TheRuntime().disposes; }

}  // namespace engine
