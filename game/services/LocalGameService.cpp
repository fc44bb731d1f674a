/*
 * Scores and progress reports are checked against the configured identifiers, written to the
 * database at once, and answered through ServiceCallbackQueue, so the caller hears the outcome in
 * a later frame. Restart is the one place where the store, the identifiers and the session flags
 * change together; the constructor, Open and OpenInMemory all end in it. The store can be null
 * when even the in-memory one fails, so the methods that use it test for that first. Both screens
 * are filled through the public read methods and share one slot, screen_.
 */
#include "services/LocalGameService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/replay/Recorder.h"
#include "services/AchievementsScreen.h"
#include "services/GameServiceDatabase.h"
#include "services/LeaderboardScreen.h"
#include "services/ReplayVerifier.h"
#include "services/ServiceCallbackQueue.h"

namespace {

// A limit in bytes, not characters. A UTF-8 character that begins below it is still finished, so a
// well-formed name can run up to 3 bytes over.
constexpr size_t kMaxNameBytes = 32;

std::string Now() {
  return engine::Clock::Now().ToString();
}

// The name comes from the environment and is shown on screen: one printable line, not endless, cut
// between characters rather than inside one.
std::string LocalProfileName() {
  const char* user = std::getenv("USER");
  std::string name;
  // A missing USER is read as an empty string, so the loop ends at once and the fallback name is
  // returned.
  for (const char* c = user ? user : ""; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Drops control characters such as tabs and newlines. Bytes from 0x80 up pass, because they
    // are parts of UTF-8 characters.
    if (byte < 0x20 || byte == 0x7f) continue;
    // UTF-8 continuation bytes have the form 10xxxxxx. The length is tested only where a new
    // character starts: with 31 bytes held, a two-byte character goes in whole to make 33, and the
    // next starting byte ends the loop.
    const bool startsCharacter = (byte & 0xc0) != 0x80;
    if (startsCharacter && name.size() >= kMaxNameBytes) break;
    name += *c;
  }
  return name.empty() ? "Player" : name;
}

// Null when even this store cannot be opened. Restart accepts that, and later reports then fail
// through their callbacks.
std::unique_ptr<GameServiceDatabase> MemoryDatabase() {
  std::string reason;
  auto database = GameServiceDatabase::OpenMemory(reason);
  if (!database)
    engine::Log::Error("game service: cannot keep scores and achievements at all (" + reason + ")");
  return database;
}

// Posts the outcome instead of calling back here, so early failures and successes reach the caller
// in the same way. An empty callback posts nothing.
void Deliver(std::function<void(bool)> callback, bool ok) {
  if (!callback) return;
  ServiceCallbackQueue::Post([callback = std::move(callback), ok] { callback(ok); });
}

}  // namespace

LocalGameService& LocalGameService::Get() {
  // Never destroyed: nothing at exit may reach a closed store or a log that is gone.
  static LocalGameService* service = new LocalGameService();
  return *service;
}

// Gives the service a working state before Open is called. What is reported until then is not
// carried over, since Open replaces this store.
LocalGameService::LocalGameService() {
  OpenInMemory();
}
// Defined here, where GameServiceDatabase is a complete type: unique_ptr needs that to delete it,
// and the header only declares the class.
LocalGameService::~LocalGameService() = default;

bool LocalGameService::Open(const std::filesystem::path& dataDir) {
  if (!engine::DataPaths::CreatePrivateFolder(dataDir)) {
    engine::Log::Error("game service: cannot create " + dataDir.string());
  }
  // Loaded before the store is tried, so the configured identifiers hold for the in-memory
  // fallback as well.
  GameServiceIds ids = GameServiceIdsFile::Load(dataDir);
  const std::filesystem::path file = dataDir / engine::PrefsStore::kFileName;
  std::string reason;
  // This also drops the marks and queued checks that belong to the previous folder.
  ReplayVerifier::Get().SetDataDir(dataDir);
  if (auto database = GameServiceDatabase::OpenFile(file, reason)) {
    Restart(std::move(database), std::move(ids), true);
    return true;
  }
  engine::Log::Error("game service: cannot use " + file.string() + " (" + reason +
                     "); keeping scores and achievements in memory only");
  Restart(MemoryDatabase(), std::move(ids), false);
  return false;
}

void LocalGameService::OpenInMemory(GameServiceIds ids) {
  // Without a data folder MarkOf answers NotVerified for every score and starts no process.
  ReplayVerifier::Get().SetDataDir(std::nullopt);
  Restart(MemoryDatabase(), std::move(ids), false);
}

// The open screen is closed first, as it shows data of the old store. Callbacks still waiting are
// dropped without being called, so a sign-in requested before a restart cannot sign in the new
// session.
void LocalGameService::Restart(std::unique_ptr<GameServiceDatabase> database, GameServiceIds ids,
                               bool backedByFile) {
  ReplaceScreen(nullptr);
  ServiceCallbackQueue::Clear();
  database_ = std::move(database);
  ids_ = std::move(ids);
  backedByFile_ = backedByFile;
  active_ = false;
  signedIn_ = false;
  playerName_.clear();
}

void LocalGameService::Activate() {
  active_ = true;
}

void LocalGameService::Authenticate(std::function<void(SignInStatus)> callback) {
  // The sign-in itself is part of the posted work, so the flag and the name stay unset until it
  // runs. Capturing this relies on the instance never being destroyed.
  ServiceCallbackQueue::Post([this, callback = std::move(callback)] {
    // A second request, even one posted in the same frame, finds the flag set and only reports
    // success; the name is not read again.
    if (!signedIn_) {
      playerName_ = LocalProfileName();
      signedIn_ = true;
      // A profile that cannot be stored does not stop the sign-in: the callback still gets
      // Success.
      if (database_ && !database_->TouchProfile(playerName_, Now())) {
        engine::Log::Error("game service: cannot keep the profile (" + database_->LastError() + ")");
      }
      engine::Log::Info("game service: signed in as " + playerName_);
    }
    if (callback) callback(SignInStatus::Success);
  });
}

void LocalGameService::ReportScore(std::int64_t score, std::string_view board,
                                   std::function<void(bool)> callback) {
  bool ok = false;
  if (board != ids_.leaderboardId) {
    engine::Log::Error("game service: unknown leaderboard \"" + std::string(board) +
                       "\"; the score is not kept");
  } else if (!database_ || !database_->AddScore(board, score, Now(), engine::Recorder::Get().currentName())) {
    // Two cases end here, no store at all or a failed write; only the second has a LastError to
    // add.
    engine::Log::Error("game service: cannot keep the score" +
                       (database_ ? " (" + database_->LastError() + ")" : std::string()));
  } else {
    ok = true;
  }
  Deliver(std::move(callback), ok);
}

void LocalGameService::ReportProgress(std::string_view achievementId, double percent,
                                      std::function<void(bool)> callback) {
  const GameServiceIds::Achievement* achievement = ids_.FindAchievement(achievementId);
  if (!achievement) {
    engine::Log::Error("game service: unknown achievement \"" + std::string(achievementId) +
                       "\"; the progress is not kept");
    return Deliver(std::move(callback), false);
  }
  // Tested before the clamp, because comparisons with NaN are false and std::clamp would let it
  // through.
  if (std::isnan(percent)) {
    engine::Log::Error("game service: progress of \"" + achievement->id + "\" is not a number; not kept");
    return Deliver(std::move(callback), false);
  }
  // Brings any report into range: -5 becomes 0 and reveals, 60 stays and reveals, 140 becomes 100
  // and unlocks.
  const double clamped = std::clamp(percent, 0.0, 100.0);
  const AchievementState state = clamped >= 100 ? AchievementState::Unlocked : AchievementState::Revealed;
  // Read before the merge, so the unlock is logged only on the step into Unlocked and not for
  // repeated reports of 100.
  const AchievementState before = StateOf(achievementId);
  if (!database_ || !database_->MergeAchievement(achievementId, state, clamped, Now())) {
    engine::Log::Error("game service: cannot keep the progress of \"" + achievement->id + "\"" +
                       (database_ ? " (" + database_->LastError() + ")" : std::string()));
    return Deliver(std::move(callback), false);
  }
  if (state == AchievementState::Unlocked && before != AchievementState::Unlocked) {
    engine::Log::Info("game service: achievement unlocked: " + achievement->title);
  }
  Deliver(std::move(callback), true);
}

std::set<std::string> LocalGameService::ReplayNames() const {
  return database_ ? database_->ReplayNames() : std::set<std::string>{};
}

std::vector<ScoreEntry> LocalGameService::TopScores(std::string_view board, int n) const {
  return database_ ? database_->TopScores(board, n) : std::vector<ScoreEntry>{};
}

AchievementState LocalGameService::StateOf(std::string_view achievementId) const {
  if (!database_) return AchievementState::Hidden;
  const auto stored = database_->FindAchievement(achievementId);
  return stored ? stored->state : AchievementState::Hidden;
}

std::vector<AchievementStatus> LocalGameService::AchievementList() const {
  std::vector<AchievementStatus> list;
  list.reserve(ids_.achievements.size());
  for (const GameServiceIds::Achievement& a : ids_.achievements) {
    // Starts as never reported. A stored record replaces only the state, percent and time; the
    // texts come from the configuration.
    AchievementStatus status{a.id, a.title, a.description, AchievementState::Hidden, 0, {}};
    if (database_) {
      if (auto stored = database_->FindAchievement(a.id)) {
        status.state = stored->state;
        status.percent = stored->percent;
        status.at = std::move(stored->at);
      }
    }
    list.push_back(std::move(status));
  }
  return list;
}

engine::GameObject* LocalGameService::ShowLeaderboardUI(std::optional<std::string> board) {
  const std::string id = board.value_or(ids_.leaderboardId);
  // Checked before anything is closed, so an unknown board leaves an open screen as it is.
  if (id != ids_.leaderboardId) {
    engine::Log::Error("game service: unknown leaderboard \"" + id + "\"; nothing to show");
    return nullptr;
  }
  // The old screen goes before Build runs, so the new objects are not created beside active ones.
  // The second call then only records the new root.
  ReplaceScreen(nullptr);
  engine::GameObject* screen =
      LeaderboardScreen::Build(ids_.leaderboardTitle, playerName_, TopScores(id, LeaderboardScreen::kRows));
  ReplaceScreen(screen);
  return screen;
}

engine::GameObject* LocalGameService::ShowAchievementsUI() {
  ReplaceScreen(nullptr);
  engine::GameObject* screen = AchievementsScreen::Build(AchievementList());
  ReplaceScreen(screen);
  return screen;
}

// Null empties the slot; passing the screen already held destroys nothing. The slot is asked for
// its object each time, because the close button destroys a screen without telling the service.
void LocalGameService::ReplaceScreen(engine::GameObject* screen) {
  // One service screen at a time; the old one leaves the hierarchy at once so names find the new one.
  if (engine::GameObject* old = screen_.get(); old && old != screen) {
    old->SetActive(false);
    engine::GameObject::Destroy(old);
  }
  screen_ = screen;
}
