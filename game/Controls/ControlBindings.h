#pragma once
// Which keys and gamepad buttons walk, fire and pause. A player can rebind each on the controls
// screen; W, A and D stay as second keys for fire and walking, and the system keys (Escape, Return,
// F11, F12) and the stick's walking cannot be taken. Kept in the preference store by key name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

enum class ControlAction { WalkLeft, WalkRight, Fire, Pause, Count };
enum class ControlDevice { Keyboard, Gamepad };

inline constexpr int kControlActionCount = static_cast<int>(ControlAction::Count);

class ControlBindings {
 public:
  using Keys = std::array<engine::Key, kControlActionCount>;

  static ControlBindings Defaults();
  // "Walk left", "Walk right", "Fire", "Pause".
  static std::string_view ActionLabel(ControlAction action);

  engine::Key Get(ControlAction action, ControlDevice device) const;
  // Binds KEY, or says why not (the key is someone else's, or belongs to the other device); the
  // bindings are unchanged then. Binding an action to its own key is a success.
  std::optional<std::string> Bind(ControlAction action, ControlDevice device, engine::Key key);

  // This frame, through any of the action's keys. No allocation; fine per frame.
  bool WentDown(ControlAction action) const;

  bool operator==(const ControlBindings&) const = default;

  // The store's "Controls.Keyboard.Fire" = "Space" and so on. A missing, unknown or clashing entry
  // gives the defaults for all (with a log line for a bad one), so a hand edit cannot lock a player out.
  static ControlBindings Load();
  void Save() const;

 private:
  // Who already holds KEY, for the refusal message; nullopt when it is free.
  std::optional<std::string> Holder(engine::Key key, ControlAction except, ControlDevice device) const;

  Keys keyboard_{};
  Keys gamepad_{};
};

// The bindings in force. Setting them also hands the walking keys to the input's "Horizontal" axis.
const ControlBindings& Controls();
void SetControls(const ControlBindings& bindings);
