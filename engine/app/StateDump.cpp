/*
 * Gathers the engine's time, scenes, stored preferences, UI and log into one object, in the order
 * written here. The game hook is handed the top object itself, so a key it shares with prefs, ui
 * or log is overwritten afterwards, while the UI hook fills an object of its own that stays {}
 * without a hook.
 */
#include "engine/app/StateDump.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

std::string DumpState(const DumpHooks& hooks) {
  nlohmann::ordered_json out;
  out["frame"] = Time::frameCount();
  out["time"] = Time::time();
  out["realtime"] = Time::realtimeSinceStartup();
  out["timeScale"] = Time::timeScale();
  out["scenes"] = SceneManager::LoadedBuildIndices();
  if (hooks.game) hooks.game(out);
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [key, value] : PlayerPrefs::Store().Entries()) {
    if (const int* i = std::get_if<int>(&value)) {
      prefs[key] = *i;
    } else {
      prefs[key] = std::get<std::string>(value);
    }
  }
  out["prefs"] = std::move(prefs);
  nlohmann::ordered_json ui = nlohmann::ordered_json::object();
  if (hooks.ui) hooks.ui(ui);
  out["ui"] = std::move(ui);
  nlohmann::ordered_json log = nlohmann::ordered_json::array();
  for (const LogLine& line : Log::TakeRecent()) {
    const char* mark = line.level == LogLevel::Error   ? "error: "
                       : line.level == LogLevel::Debug ? "debug: "
                                                       : "";
    log.push_back(mark + line.text);
  }
  out["log"] = std::move(log);
  // No indent keeps it on one line, and bytes that are not valid UTF-8 are replaced instead of
  // making dump throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
