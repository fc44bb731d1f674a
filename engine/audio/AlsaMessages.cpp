#include "engine/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// libasound's snd_lib_error_handler_t, declared here so the build needs no ALSA headers: the sound
// library loads libasound at run time, and so do we (the same copy, so the same handler).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ToDebugLog(const char* file, int line, const char* function, int /*err*/, const char* fmt, ...) {
  if (!Log::DebugWanted()) return;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Debug(std::string("ALSA: ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
             (function ? function : "?") + ") " + text);
}

}  // namespace

bool RouteAlsaMessagesToLog() {
  static const bool routed = [] {
    // Kept open for the life of the process: the handler must outlive every later use of ALSA.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    const auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&ToDebugLog) == 0;
  }();
  return routed;
}

}  // namespace engine
