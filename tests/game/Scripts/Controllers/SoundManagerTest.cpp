/*
 * Checks how the sound manager shares two audio sources, one for music and one for effects, among
 * its clips. Requests go through the manager, and the results are read both from the sources and
 * from the back end's voices, so a clip that is merely assigned can be told from one that is
 * sounding. The on and off switches live in the UI controller and the end-of-level flag in the
 * game state; both change what a request does. Audio has to be initialised before the game starts,
 * because the menu music begins with the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "game/GameFixture.h"

namespace {

using gametest::GameTest;

// The menu scene's sound manager over the silent back end, which keeps clip, playing and volume per
// voice as a device would.
class SoundManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Audio::Init(true);
    StartGame();
  }
  // The reverse of the set-up order: the fixture is torn down while the audio back end still
  // exists, and only then is audio shut down.
  void TearDown() override {
    GameTest::TearDown();
    engine::Audio::Shutdown();
  }

  static SoundManager& Sound() { return SoundManager::Instance(); }
  static engine::AudioBackend& Device() { return engine::Audio::backend(); }
  // What the device is playing on a source's voice (null when it is silent).
  static const engine::AudioClip* Sounding(const engine::AudioSource& source) {
    return Device().PlayingClip(source.voice());
  }
  static engine::AudioSource& Effects() { return Sound().effectsSource(); }
  static engine::AudioSource& Music() { return Sound().BackgroundMusic; }
  // Moves only the audio clock. No game frame runs, so clip ends can be reached without the scene
  // changing meanwhile.
  static void Advance(double seconds) { engine::Audio::Update(seconds); }

  // The clips meant for the effects source; the two background tracks, MenuSound and
  // GamePlaySound, are left out.
  static std::vector<const engine::AudioClip*> EffectClips() {
    SoundManager& s = Sound();
    return {s._bonus, s._winwithThreeStars, s._Coincollect, s._GetHit, s.Ballhit,
            s.Attack, s.ButtonClick,        s.GameOver,     s.Pop};
  }
};

TEST_F(SoundManagerTest, EveryClipComesFromTheLibraryByItsFieldNameAndTheMenuMusicLoopsFromTheFirstFrame) {
  SoundManager& s = Sound();
  const std::vector<std::pair<const engine::AudioClip*, std::string>> fields = {
      {s._bonus, "_bonus"},
      {s._winwithThreeStars, "_winwithThreeStars"},
      {s._Coincollect, "_Coincollect"},
      {s._GetHit, "_GetHit"},
      {s.Ballhit, "Ballhit"},
      {s.Attack, "Attack"},
      {s.ButtonClick, "ButtonClick"},
      {s.GameOver, "GameOver"},
      {s.Pop, "Pop"},
      {s.MenuSound, "MenuSound"},
      {s.GamePlaySound, "GamePlaySound"}};
  for (const auto& [clip, name] : fields) {
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
  }

  EXPECT_EQ(Music().clip(), s.MenuSound);
  EXPECT_TRUE(Music().loop());
  EXPECT_EQ(Sounding(Music()), s.MenuSound);
  // Separate voices are what let an effect start or stop without cutting the music.
  EXPECT_NE(Music().voice(), Effects().voice());
  // A loop outlasts its own length.
  Advance(s.MenuSound->length() * 2.5);
  // After two and a half lengths a clip played once would long be silent, so only looping explains
  // that it still plays.
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Sounding(Effects()), nullptr);
}

TEST_F(SoundManagerTest, AnEffectPlaysFromTheStartOnTheEffectsSourceAndTheNextOneReplacesIt) {
  SoundManager& s = Sound();
  s.PlaySoundFx(s.Ballhit);
  EXPECT_EQ(Effects().clip(), s.Ballhit);
  EXPECT_EQ(Sounding(Effects()), s.Ballhit);
  EXPECT_EQ(s.effectClip(), "Ballhit");

  // The same clip again starts over: it outlives the first play's end.
  Advance(s.Ballhit->length() * 0.7);
  s.PlaySoundFx(s.Ballhit);
  // 1.4 lengths have now passed since the first play but only 0.7 since the second. Had the
  // repeated request been ignored, the voice would already be silent.
  Advance(s.Ballhit->length() * 0.7);
  EXPECT_EQ(Sounding(Effects()), s.Ballhit);

  // One source: the next effect cuts the first off, and the music is not touched.
  s.PlaySoundFx(s.GameOver);
  EXPECT_EQ(Effects().clip(), s.GameOver);
  EXPECT_EQ(Sounding(Effects()), s.GameOver);
  EXPECT_EQ(Sounding(Music()), s.MenuSound);

  // A non-looping effect ends by itself.
  Advance(s.GameOver->length() + 0.1);
  EXPECT_FALSE(Effects().isPlaying());
  EXPECT_FALSE(s.effectPlaying());
}

TEST_F(SoundManagerTest, TheSwitchesSilenceTheirSourceByVolumeOnly) {
  SoundManager& s = Sound();
  UIController& ui = UIController::Instance();
  ui._isSound = false;
  // Changing the flags alone is not enough here: this call carries them over to the volumes of the
  // sources.
  s.SetSoundManager();
  s.PlaySoundFx(s.Attack);
  // A muted effect still starts and occupies its voice; only the volume is 0.
  EXPECT_EQ(Sounding(Effects()), s.Attack);
  EXPECT_EQ(Device().Volume(Effects().voice()), 0.0f);
  EXPECT_EQ(Device().Volume(Music().voice()), 1.0f);

  ui._isMusic = false;
  ui._isSound = true;
  s.SetSoundManager();
  EXPECT_EQ(Device().Volume(Music().voice()), 0.0f);
  EXPECT_EQ(Sounding(Music()), s.MenuSound) << "the music keeps running silently";
  EXPECT_EQ(Device().Volume(Effects().voice()), 1.0f);
  EXPECT_EQ(s.musicVolume(), 0.0f);
  EXPECT_EQ(s.effectVolume(), 1.0f);

  // Volumes are the sources' own: a clip started later plays at them.
  s.PlayBackGround(s.GamePlaySound);
  EXPECT_EQ(Device().Volume(Music().voice()), 0.0f);
}

TEST_F(SoundManagerTest, OnceTheLevelHasEndedTheCoinSoundIsDroppedAndEveryOtherEffectPlays) {
  SoundManager& s = Sound();
  s.PlaySoundFx(s._Coincollect);
  EXPECT_EQ(Sounding(Effects()), s._Coincollect) << "a coin during play sounds";

  // The flag is set directly, so nothing else of a level's ending takes place.
  Game().isgameended = true;
  s.PlaySoundFx(s.Pop);
  s.PlaySoundFx(s._Coincollect);
  // The coin request must be turned away before it touches the source: Pop remains both the
  // assigned clip and the sounding one.
  EXPECT_EQ(Effects().clip(), s.Pop);
  EXPECT_EQ(Sounding(Effects()), s.Pop);
  for (const engine::AudioClip* clip : EffectClips()) {
    if (clip == s._Coincollect) continue;
    s.PlaySoundFx(clip);
    EXPECT_EQ(Sounding(Effects()), clip) << clip->name();
  }

  // The filter depends on the current flag and leaves nothing behind, so the coin sounds again
  // once it is cleared.
  Game().isgameended = false;
  s.PlaySoundFx(s._Coincollect);
  EXPECT_EQ(Sounding(Effects()), s._Coincollect);
}

TEST_F(SoundManagerTest, PlayBackGroundPutsTheClipOnTheMusicSourceAndStartsItAgainAfterAStop) {
  SoundManager& s = Sound();
  s.PlayBackGround(s.GamePlaySound);
  EXPECT_EQ(Sounding(Music()), s.GamePlaySound);
  EXPECT_TRUE(s.musicPlaying());
  // The second argument picks the source: false stops the music, true the effects.
  s.StopBackGround(s.GamePlaySound, false);
  EXPECT_FALSE(s.musicPlaying());
  // The same clip is still assigned from before the stop, so an unchanged clip must not be taken
  // as a reason to skip the start.
  s.PlayBackGround(s.GamePlaySound);
  EXPECT_EQ(Sounding(Music()), s.GamePlaySound);
  s.PlayBackGround(s.MenuSound);
  EXPECT_EQ(Sounding(Music()), s.MenuSound);
  EXPECT_EQ(s.musicClip(), "MenuSound");
  EXPECT_EQ(Sounding(Effects()), nullptr);
}

TEST_F(SoundManagerTest, StopBackGroundPutsTheClipOnTheChosenSourceAndStopsOnlyThatOne) {
  struct Case {
    bool isSoundFx;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.isSoundFx ? "effects" : "music");
    SoundManager& s = Sound();
    s.PlayBackGround(s.MenuSound);
    s.PlaySoundFx(s.GameOver);
    // GamePlaySound is on neither source beforehand, so finding it on the chosen one shows that
    // stopping also assigns the clip.
    s.StopBackGround(s.GamePlaySound, c.isSoundFx);
    engine::AudioSource& chosen = c.isSoundFx ? Effects() : Music();
    engine::AudioSource& other = c.isSoundFx ? Music() : Effects();
    EXPECT_EQ(chosen.clip(), s.GamePlaySound);
    EXPECT_FALSE(chosen.isPlaying());
    EXPECT_EQ(Sounding(chosen), nullptr);
    EXPECT_TRUE(other.isPlaying());
    // The source that was not chosen keeps its own clip: stopping effects leaves MenuSound
    // running, stopping music leaves GameOver.
    EXPECT_EQ(Sounding(other), c.isSoundFx ? s.MenuSound : s.GameOver);
  }
}

}  // namespace
