#pragma once
// Application-level services: asking the frame loop to stop, ending the process at once,
// opening a link in the browser, and keeping the screen awake.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
 public:
  // Asks the frame loop to stop after the current frame; the loop reads QuitRequested().
  static void Quit();
  static bool QuitRequested();
  // For a loop that starts again (tests, a second run in one process).
  static void ClearQuitRequest();
  // No quit asked for and the screen free to sleep, as at start; a test's launcher stays.
  static void Reset();

  // Flushes the preference store and the log, then ends the process with CODE right away:
  // no frame finishes and no destructors run (the caller may be deep inside a frame).
  [[noreturn]] static void ExitProcessNow(int code);

  // Opens URL in the desktop's browser with xdg-open, passing it as a single argument (no shell).
  // Only http:// and https:// links without spaces or control characters are opened; anything
  // else is refused with an error line. Returns whether the opener was started.
  static bool OpenURL(std::string_view url);
  // What OpenURL accepts: an http:// or https:// link with a host, no spaces or control characters.
  static bool IsWebLink(std::string_view url);

  // Desktop meaning of the display's sleep timeout: a positive value keeps the screen awake
  // while the game runs; zero or less leaves it to the system. Applied at once when SDL video is
  // up; otherwise only stored, and the windowed driver calls ApplySleepTimeout() after SDL_Init.
  static void SetSleepTimeout(int seconds);
  static int SleepTimeout();
  static void ApplySleepTimeout();

  // Replaces how OpenURL starts the opener (argv, error) -> started. Null restores the real one.
  using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
  static void SetLauncherForTest(Launcher launcher);
};

}  // namespace engine
