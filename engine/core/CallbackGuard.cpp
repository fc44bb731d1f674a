/*
 * Turns an exception that escaped a behaviour's callback into one readable log line. ReportEscaped
 * first extracts the reason, then checks that the owner still exists before it touches the
 * behaviour, and names the class and object only after that.
 */
#include "engine/core/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string readable = status == 0 && name ? std::string(name.get()) : std::string(type.name());
  // The class as a developer names it: "engine::Button" reads "Button".
  if (readable.find('<') == std::string::npos) {
    // Template names are left whole, because the last "::" may sit inside the arguments: "A<b::C>"
    // would be cut to "C>".
    if (const size_t colons = readable.rfind("::"); colons != std::string::npos)
      readable.erase(0, colons + 2);
  }
  return readable;
}

std::string Describe(const std::exception_ptr& error) {
  try {
    // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers sort it by
    // type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

const char* CallbackName(Callback what) {
  switch (what) {
    case Callback::Awake:
      return "Awake";
    case Callback::OnEnable:
      return "OnEnable";
    case Callback::Start:
      return "Start";
    case Callback::Update:
      return "Update";
    case Callback::FixedUpdate:
      return "FixedUpdate";
    case Callback::LateUpdate:
      return "LateUpdate";
    case Callback::OnDisable:
      return "OnDisable";
    case Callback::OnDestroy:
      return "OnDestroy";
    case Callback::OnApplicationQuit:
      return "OnApplicationQuit";
    case Callback::Contact:
      return "a contact event";
    case Callback::DelayedCall:
      return "a delayed call";
    case Callback::Coroutine:
      return "a timed sequence";
    case Callback::Click:
      return "a button event";
  }
  return "a callback";
}

void ReportEscaped(Behaviour& b, ObjectId owner, Callback what, const std::exception_ptr& error) {
  const std::string why = Describe(error);
  // Here `b` may be a dangling reference, so this branch uses only the callback's name and the
  // reason.
  if (!IsAlive(owner)) {
    Log::Error(std::string(CallbackName(what)) + " of a behaviour that is gone failed: " + why);
    return;
  }
  // False means this kind of call has already failed on `b`, so the repeat is dropped.
  if (!b.NoteFault(what)) return;
  Log::Error(std::string(CallbackName(what)) + " of " + ClassName(typeid(b)) + " on '" +
             b.gameObject().name() + "' failed: " + why +
             " (the game goes on; later failures of this call are not logged)");
}

}  // namespace engine
