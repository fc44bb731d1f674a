/*
 * Keeps one key table per device, indexed by action, and checks each new key in Bind against the
 * reserved keys, the fixed second keys and the same device's other actions. Load sends the stored
 * names through that same Bind, so a stored set meets the same rules as a rebind. Load and Save
 * leave the set in force alone; SetControls replaces it and passes the walking keys to the input
 * axis.
 */
#include "Controls/ControlBindings.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"

using engine::Key;

namespace {

// Indexed by the value of ControlAction, so the order must follow the enumeration. An action added
// without a text here still compiles and gets an empty label.
constexpr std::array<std::string_view, kControlActionCount> kLabels = {"Walk left", "Walk right", "Fire",
                                                                       "Pause"};
// Part of the stored key: after a rename the saved entry reads as missing and the action's default
// key is tried instead.
constexpr std::array<std::string_view, kControlActionCount> kStoreNames = {"WalkLeft", "WalkRight", "Fire",
                                                                           "Pause"};

// The second keys of the keyboard, fixed: WASD players keep them whatever they rebind.
constexpr std::array<Key, kControlActionCount> kSecondKeys = {Key::A, Key::D, Key::W, Key::Count};

struct Reserved {
  Key key;
  std::string_view purpose;
};
constexpr Reserved kReserved[] = {
    {Key::Escape, "the back key"}, {Key::Return, "menus"},      {Key::F11, "full screen"},
    {Key::F12, "screenshots"},     {Key::StickLeft, "walking"}, {Key::StickRight, "walking"},
};

size_t Index(ControlAction action) {
  return static_cast<size_t>(action);
}

std::string StoreKey(ControlDevice device, int action) {
  return std::string("Controls.") + (device == ControlDevice::Keyboard ? "Keyboard." : "Gamepad.") +
         std::string(kStoreNames[static_cast<size_t>(action)]);
}

// Key::Count stands for no key, as in Pause's second key, and is stopped here before it reaches
// the input.
bool Down(Key key) {
  return key != Key::Count && engine::Input::GetKeyDown(key);
}

ControlBindings& Current() {
  static ControlBindings bindings = ControlBindings::Defaults();
  return bindings;
}

}  // namespace

ControlBindings ControlBindings::Defaults() {
  ControlBindings b;
  b.keyboard_ = {Key::Left, Key::Right, Key::Space, Key::P};
  b.gamepad_ = {Key::PadLeft, Key::PadRight, Key::PadA, Key::PadStart};
  return b;
}

std::string_view ControlBindings::ActionLabel(ControlAction action) {
  return action < ControlAction::Count ? kLabels[Index(action)] : std::string_view{};
}

Key ControlBindings::Get(ControlAction action, ControlDevice device) const {
  if (action >= ControlAction::Count) return Key::Count;
  return (device == ControlDevice::Keyboard ? keyboard_ : gamepad_)[Index(action)];
}

std::optional<std::string> ControlBindings::Holder(Key key, ControlAction except,
                                                   ControlDevice device) const {
  const std::string label(engine::KeyLabel(key));
  for (const Reserved& r : kReserved) {
    if (r.key == key) return label + " is kept for " + std::string(r.purpose);
  }
  const Keys& keys = device == ControlDevice::Keyboard ? keyboard_ : gamepad_;
  for (int a = 0; a < kControlActionCount; ++a) {
    const bool own = static_cast<ControlAction>(a) == except;
    // An action may take its own second key: Fire can be bound to W, while Walk left asking for W
    // is refused in Fire's name. Second keys block only the keyboard table.
    if ((!own && keys[static_cast<size_t>(a)] == key) ||
        (device == ControlDevice::Keyboard && kSecondKeys[static_cast<size_t>(a)] == key && !own)) {
      return label + " is already used for " + std::string(kLabels[static_cast<size_t>(a)]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> ControlBindings::Bind(ControlAction action, ControlDevice device, Key key) {
  // This must come first: an action past the end would index outside the table, and Key::Count
  // would match the empty slots in Holder.
  if (action >= ControlAction::Count || key >= Key::Count) return std::string("That key cannot be used");
  if (engine::IsGamepadKey(key) != (device == ControlDevice::Gamepad)) {
    return std::string(device == ControlDevice::Gamepad ? "Press a button on the gamepad"
                                                        : "Press a key on the keyboard");
  }
  if (auto holder = Holder(key, action, device)) return holder;
  (device == ControlDevice::Keyboard ? keyboard_ : gamepad_)[Index(action)] = key;
  return std::nullopt;
}

bool ControlBindings::WentDown(ControlAction action) const {
  const size_t i = Index(action);
  return Down(keyboard_[i]) || Down(gamepad_[i]) || Down(kSecondKeys[i]);
}

ControlBindings ControlBindings::Load() {
  const ControlBindings defaults = Defaults();
  ControlBindings loaded;  // every slot empty, so a stored swap of two keys does not clash midway
  // A new set's slots are zero, which is below Key::Count, so Holder would take them for bound
  // keys.
  loaded.keyboard_.fill(Key::Count);
  loaded.gamepad_.fill(Key::Count);
  for (ControlDevice device : {ControlDevice::Keyboard, ControlDevice::Gamepad}) {
    for (int a = 0; a < kControlActionCount; ++a) {
      const auto action = static_cast<ControlAction>(a);
      const std::string key = StoreKey(device, a);
      const std::string name =
          engine::PlayerPrefs::GetString(key, engine::KeyName(defaults.Get(action, device)));
      const std::optional<Key> bound = engine::KeyFromName(name);
      // Bind's result tests true on a refusal. With Fire stored as P and no entry for Pause, Fire
      // gets P, Pause then reads its default P and is refused, and the whole set becomes the
      // defaults.
      if (!bound || loaded.Bind(action, device, *bound)) {
        engine::Log::Error("the stored controls are not usable (" + key + " = \"" + name +
                           "\"); using the default controls");
        return defaults;
      }
    }
  }
  return loaded;
}

void ControlBindings::Save() const {
  for (ControlDevice device : {ControlDevice::Keyboard, ControlDevice::Gamepad}) {
    for (int a = 0; a < kControlActionCount; ++a) {
      engine::PlayerPrefs::SetString(StoreKey(device, a),
                                     engine::KeyName(Get(static_cast<ControlAction>(a), device)));
    }
  }
  engine::PlayerPrefs::Save();
}

const ControlBindings& Controls() {
  return Current();
}

void SetControls(const ControlBindings& bindings) {
  Current() = bindings;
  // A and D repeat the walking entries of kSecondKeys and must change with them, or WentDown and
  // the axis would answer to different keys.
  const Key left[] = {bindings.Get(ControlAction::WalkLeft, ControlDevice::Keyboard), Key::A,
                      bindings.Get(ControlAction::WalkLeft, ControlDevice::Gamepad)};
  const Key right[] = {bindings.Get(ControlAction::WalkRight, ControlDevice::Keyboard), Key::D,
                       bindings.Get(ControlAction::WalkRight, ControlDevice::Gamepad)};
  engine::Input::SetAxisKeys(engine::Axis::Horizontal, left, right);
}
