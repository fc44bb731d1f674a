/*
 * Routes misuse reports through one replaceable handler, while a dead reference bypasses it and
 * always aborts.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

void WriteAndAbort(std::string_view message, const char* condition, const char* file, int line) {
  Log::Error("misuse: " + std::string(message) + " (" + condition + " at " + file + ":" +
             std::to_string(line) + ")");
  std::abort();
}

MisuseHandler handler = &WriteAndAbort;

}  // namespace

MisuseHandler SetMisuseHandler(MisuseHandler next) {
  const MisuseHandler previous = handler;
  // Null restores the default, so `handler` can be called without a check.
  handler = next != nullptr ? next : &WriteAndAbort;
  return previous;
}

void DeadReferenceReached(bool wasSet) {
  Log::Error(wasSet ? "fatal: reached through a reference whose object was destroyed"
                    : "fatal: reached through a reference that was never set");
  std::abort();
}

void ReportMisuse(std::string_view message, const char* condition, const char* file, int line) {
  // If an installed handler returns, control goes back to the caller, whose own recovery then
  // runs.
  handler(message, condition, file, line);
}

}  // namespace engine
