/*
 * Connects the engine's recorder with the game: it describes a run when it starts and ends, sets a
 * described run up again, and condenses the play state into one number for comparison.
 * RecordRunStart writes the JSON that StartRecordedRun reads later, so "mode", "level" and
 * "carried" must mean the same in both. PlayStateHash depends on which values go in and in what
 * order, so a change to either makes it disagree with digests already stored in recordings.
 */
#include "replay/RunRecording.h"

#include <cstring>
#include <string>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "automation/GameSetup.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "engine/replay/Recorder.h"
#include "services/LocalGameService.h"

namespace {

// Each call continues from the previous hash, so order counts: Int(1) then Int(2) differs from
// Int(2) then Int(1).
struct Digest {
  // Not the usual basis (a digit short), but recordings hold digests made from it, so it stays.
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) { h = engine::Fnv1a(data, n, h); }
  // Widened to 64 bits, so an integer adds eight bytes whatever type it came from.
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  // Exact bits: the same run gives the same numbers, to the last one.
  void Float(float v) { Bytes(&v, sizeof v); }
};

bool InPlay(const engine::GameObject& actor) {
  return actor.activeInHierarchy() && !actor.destroyPending();
}

// Gives 7 as "07" and 12 as "12", so that level names sort as text in level order.
std::string TwoDigits(int n) {
  std::string digits = std::to_string(n);
  if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
  return digits;
}

}  // namespace

// Expects 0 for a duel or a level from 1 to 30; StartRecordedRun turns down other level numbers.
void RecordRunStart(int level) {
  nlohmann::ordered_json run;
  if (level == 0) {
    run = {{"mode", "duel"}, {"name", "duel"}};
  } else {
    run = {{"mode", "level"}, {"level", level}, {"name", "level-" + TwoDigits(level)}};
  }
  // What the run takes over from the runs before it in this process; a playback starts afresh.
  if (GameManager::IsInitialized()) {
    const GameManager& game = GameManager::Instance();
    run["carried"] = {{"coinsAppear", game.CoinsAppear()}, {"coinDue", game.doescoininstantiate()}};
  }
  engine::Recorder::Get().BeginRun(std::move(run));
}

// `outcome` must be a valid C string, as it is compared by content; only "completed" adds the
// stars to the result.
void RecordRunEnd(const char* outcome) {
  if (!GameManager::IsInitialized()) return;
  const GameManager& game = GameManager::Instance();
  nlohmann::ordered_json result = {{"outcome", outcome}, {"points", game.Points()}};
  if (std::strcmp(outcome, "completed") == 0) result["stars"] = game.star();
  engine::Recorder::Get().EndRun(std::move(result));
}

void SummariseCutRun(nlohmann::ordered_json& result) {
  if (GameManager::IsInitialized()) result["points"] = GameManager::Instance().Points();
}

namespace {

// Integers are read as such and nothing else; a hand-edited file gets the count of a fresh start.
std::int32_t CountIn(const nlohmann::ordered_json& carried) {
  // A missing count, 2.0 or "2" gives 0; only a JSON integer is taken.
  const auto count = carried.find("coinsAppear");
  return count != carried.end() && count->is_number_integer() ? count->get<std::int32_t>() : 0;
}

bool DueIn(const nlohmann::ordered_json& carried) {
  const auto due = carried.find("coinDue");
  return due != carried.end() && due->is_boolean() && due->get<bool>();
}

// A recording without "carried" leaves the GameManager's values as they are. The contains check
// must come before at(), which throws on a missing key.
void RestoreCarried(const nlohmann::ordered_json& run) {
  if (!GameManager::IsInitialized() || !run.contains("carried")) return;
  const nlohmann::ordered_json& carried = run.at("carried");
  if (!carried.is_object()) return;
  GameManager::Instance().RestoreCoinsAppearance(CountIn(carried), DueIn(carried));
}

}  // namespace

// A refused run returns false before anything has been started: level 30 starts, while 0, 31 or a
// level that is not an integer is turned down.
bool StartRecordedRun(const nlohmann::ordered_json& run) {
  const std::string mode = run.value("mode", "");
  if (mode == "duel") {
    StartDuelFromCommandLine();
    // Restored after the start call, so the recorded values replace whatever that call left in the
    // GameManager.
    RestoreCarried(run);
    return true;
  }
  const auto level = run.find("level");
  if (mode != "level" || level == run.end() || !level->is_number_integer()) return false;
  const int n = level->get<int>();
  if (n < 1 || n > 30) return false;
  StartLevelFromCommandLine(n);
  RestoreCarried(run);
  return true;
}

// A missing manager, holder or player adds nothing to the digest; with neither manager present the
// result is the bare starting value. Balls and enemies go in as the holders list their children,
// so the same actors in another order give another hash.
std::uint64_t PlayStateHash() {
  Digest d;
  if (GameManager::IsInitialized()) {
    const GameManager& game = GameManager::Instance();
    d.Int(game.Points());
    d.Int(game.LocalTimer());
  }
  if (!LevelManager::IsInitialized()) return d.h;
  const LevelManager& level = LevelManager::Instance();
  if (level.BallHandler) {
    for (const engine::Transform* t : level.BallHandler->transform().children()) {
      const splitball* b = t->gameObject().GetComponent<splitball>();
      if (!b || !InPlay(t->gameObject())) continue;
      const engine::Vec3 p = t->position();
      // The enumeration's number is hashed, so reordering its values changes digests. Positions go
      // in unrounded, unlike in the dump.
      d.Int(static_cast<int>(b->BallType));
      d.Float(p.x);
      d.Float(p.y);
    }
  }
  if (level.EnemyHandler) {
    for (const engine::Transform* t : level.EnemyHandler->transform().children()) {
      const EnemyManager* e = t->gameObject().GetComponent<EnemyManager>();
      if (!e || !InPlay(t->gameObject())) continue;
      const engine::Vec3 p = t->position();
      d.Int(static_cast<int>(e->_EnemyType));
      d.Int(e->EnemyHealth());
      d.Int(e->dead() ? 1 : 0);
      d.Float(p.x);
      d.Float(p.y);
    }
  }
  if (level.Player) {
    const engine::Vec3 p = level.Player->transform().position();
    // Activity is hashed too, so a hidden player differs from a visible one at the same spot.
    d.Int(level.Player->activeInHierarchy() ? 1 : 0);
    d.Float(p.x);
    d.Float(p.y);
  }
  return d.h;
}

std::set<std::string> KeptReplays() {
  return LocalGameService::Get().ReplayNames();
}
