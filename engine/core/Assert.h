#pragma once
// ENGINE_ASSERT(condition, message): catches a caller's misuse in Debug and sanitizer builds and
// says in words what the caller did wrong. `message` is any string expression, built only when the
// condition fails. Release builds compile the check away; the code after it keeps its own recovery
// (an error line, an empty result), which is what players get. A dead reference reached through has
// no recovery: release builds stop there with the reason (DeadReferenceReached).
#include <string_view>

namespace engine {

// Called with the words and the place; the default writes an error line and aborts. A test suite
// installs its own (to fail the running test instead); returns the previous one.
using MisuseHandler = void (*)(std::string_view message, const char* condition, const char* file, int line);
MisuseHandler SetMisuseHandler(MisuseHandler handler);

void ReportMisuse(std::string_view message, const char* condition, const char* file, int line);

// Release builds: reaching through a dead or unset reference has no recovery, so rather than
// crash through a null pointer the game writes why and stops.
[[noreturn]] void DeadReferenceReached(bool wasSet);

}  // namespace engine

namespace engine {
#if defined(SPLITSHOT_CHECKED)
inline constexpr bool kMisuseChecked = true;
#else
inline constexpr bool kMisuseChecked = false;
#endif
}  // namespace engine

#if defined(SPLITSHOT_CHECKED)
#define ENGINE_ASSERT(condition, message)                                                \
  do {                                                                                   \
    if (!(condition)) ::engine::ReportMisuse((message), #condition, __FILE__, __LINE__); \
  } while (false)
#else
#define ENGINE_ASSERT(condition, message) \
  do {                                    \
  } while (false)
#endif
