#pragma once
// Music and effects. Clips are named for now; the two sources keep which clip they hold and
// whether it plays, which is what the rest of the game and the state dump look at.
#include <string>
#include <string_view>

#include "Scripts/Utils/SceneSingleton.h"

class SoundManager : public SceneSingleton<SoundManager> {
 public:
  // Effect clips.
  std::string _bonus = "_bonus";
  std::string _winwithThreeStars = "_winwithThreeStars";
  std::string _Coincollect = "_Coincollect";
  std::string _GetHit = "_GetHit";
  std::string Ballhit = "Ballhit";
  std::string Attack = "Attack";
  std::string ButtonClick = "ButtonClick";
  std::string GameOver = "GameOver";
  std::string Pop = "Pop";
  // Music clips.
  std::string MenuSound = "MenuSound";
  std::string GamePlaySound = "GamePlaySound";

  void Awake() override { SetInstance(this); }
  // Menu music from the first frame.
  void Start() override;

  void PlaySoundFx(std::string_view _clip);
  void PlayBackGround(std::string_view _clip);
  void StopBackGround(std::string_view _clip, bool isSoundFx);
  // Volumes from the menu's music and sound switches.
  void SetSoundManager();

  const std::string& musicClip() const { return musicClip_; }
  bool musicPlaying() const { return musicPlaying_; }
  float musicVolume() const { return musicVolume_; }
  const std::string& effectClip() const { return effectClip_; }
  bool effectPlaying() const { return effectPlaying_; }
  float effectVolume() const { return effectVolume_; }

 private:
  std::string musicClip_;
  bool musicPlaying_ = false;
  float musicVolume_ = 1;
  std::string effectClip_;
  bool effectPlaying_ = false;
  float effectVolume_ = 1;
};
