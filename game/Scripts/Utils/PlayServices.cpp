/*
 * Passes the game's social calls on to LocalGameService and keeps a list of the scores sent. Start
 * activates the service before it schedules login, and the method table binds the name that Invoke
 * is given. The outcome of each request is dropped, so callers learn nothing from these methods.
 */
#include "Scripts/Utils/PlayServices.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "services/LocalGameService.h"

namespace {

LocalGameService& Service() {
  return LocalGameService::Get();
}

// Success or not, the game goes on without the service.
void IgnoreResult(bool) {}

}  // namespace

engine::MethodTable PlayServices::Methods() const {
  static constexpr engine::MethodEntry methods[] = {engine::Bind<&PlayServices::login>("login")};
  return methods;
}

void PlayServices::Start() {
  Service().Activate();
  Invoke("login", kLoginDelay);
}

void PlayServices::login() {
  // The answer comes on a later frame; this object may be gone by then.
  Service().Authenticate([self = engine::Ref<PlayServices>(this)](SignInStatus status) {
    if (PlayServices* services = self.get()) services->ProcessAuthentication(status);
  });
}

void PlayServices::ProcessAuthentication(SignInStatus) {}

void PlayServices::LeaderBoard_Click(std::string_view _id) {
  engine::Log::Debug("leaderclicked");
  Service().ShowLeaderboardUI(std::string(_id));
}

void PlayServices::LeaderBoard_Click() {
  engine::Log::Debug("leaderclicked");
  Service().ShowLeaderboardUI();
}

// The sign-in started here does not lead on to the screen: ProcessAuthentication does nothing, so
// another click is needed once signed in.
void PlayServices::Achievement_Click() {
  if (Service().IsSignedIn()) {
    Service().ShowAchievementsUI();
  } else {
    login();
  }
}

void PlayServices::ScorePost(int _score, std::string_view _id) {
  // Recorded before the report and whatever its result, so the list shows attempts, not accepted
  // scores.
  posted_.push_back({_score, std::string(_id)});
  Service().ReportScore(_score, _id, IgnoreResult);
}

void PlayServices::PostAchievement(std::string_view id) {
  Service().ReportProgress(id, 100.0, IgnoreResult);
}

void PlayServices::RevealAchievement(std::string_view id) {
  Service().ReportProgress(id, 0.0, IgnoreResult);
}

void PlayServices::IncrementEvent(std::string_view) {
  if (!Service().IsSignedIn()) login();
}
