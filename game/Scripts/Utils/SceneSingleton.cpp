/*
 * Turns a read of an empty manager slot into a log line, an assertion and an exception, all
 * carrying the same message.
 */
#include "Scripts/Utils/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace scene_singleton_detail {
namespace {

std::string ReadableName(const std::type_info& type) {
  int status = 0;
  // The demangled name is a malloc buffer, hence std::free; on failure the raw type name serves.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void ReportMissingInstance(const std::type_info& type) {
  const std::string message =
      ReadableName(type) +
      " has no registered instance: it is not attached to a scene object, or its scene object is not "
      "active. It must register itself as Instance when its scene object is created.";
  engine::Log::Error(message);
  ENGINE_ASSERT(false, message);
  // Keeps the [[noreturn]] promise wherever the assertion lets execution continue.
  throw NullReferenceException(message);
}

}  // namespace scene_singleton_detail
