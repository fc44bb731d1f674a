#pragma once
// Preference keys and values shared by the menu, the store and the player controller.
#include <string_view>

class Constants {
 public:
  Constants() = delete;

  enum class controllerType : int { Buttons = 0, TouchToMove = 1 };

  static constexpr const char* Key_Controller = "Controller";
  static constexpr const char* Key_Music = "Music";
  static constexpr const char* Key_Sound = "Sound";
  static constexpr const char* Value_ON = "ON";
  static constexpr const char* Value_OFF = "OFF";
  static constexpr const char* Coins = "Coins";
  static constexpr const char* SpreadFire = "SpreadFire";
  static constexpr const char* Shields = "Shields";
};

// The scheme's name as declared ("Buttons", "TouchToMove"); "" for a value outside it.
constexpr std::string_view ToString(Constants::controllerType value) {
  switch (value) {
    case Constants::controllerType::Buttons:
      return "Buttons";
    case Constants::controllerType::TouchToMove:
      return "TouchToMove";
  }
  return {};
}
