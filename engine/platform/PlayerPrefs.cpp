#include "engine/platform/PlayerPrefs.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

PrefsStore& PlayerPrefs::Store() {
  static PrefsStore* store = new PrefsStore();
  return *store;
}

void PlayerPrefs::FlushOnQuit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Exit handlers run in reverse order of registration, static objects included: make sure the
  // log exists before ours is registered, so a failing final save can still be reported.
  { Log::Capture wakeTheLog; }
  std::atexit([] { Store().Close(); });
}

}  // namespace engine
