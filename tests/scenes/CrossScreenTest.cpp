// Faults found by playing the game as a careless player would: a state left behind by one screen or
// dialog that shows up on the next.
#include <string>

#include "engine/input/Input.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class CrossScreenTest : public SceneTest {
 protected:
  static std::string TextOf(std::string_view name) {
    return Named(name)->GetComponent<engine::Text>()->text();
  }
  static std::string CaptionOf(std::string_view name) {
    return Named(std::string(name) + "Label")->GetComponent<engine::Text>()->text();
  }
};

// A refused key keeps its cell waiting; choosing another cell then must give the first its key back,
// not leave it saying "Press a key" with nothing waiting for it.
TEST_F(CrossScreenTest, ChoosingAnotherControlAfterARefusedKeyRestoresTheFirstCell) {
  StartGame();
  Tap("SettingsButton");
  Tap("ControlsScreenButton");
  Tap("WalkLeftKeyButton");
  Press(Key::Return);
  EXPECT_EQ(TextOf("ControlsMessage"), "Return is kept for menus");
  EXPECT_EQ(CaptionOf("WalkLeftKeyButton"), "Press a key");

  Tap("PauseKeyButton");
  EXPECT_EQ(CaptionOf("WalkLeftKeyButton"), "Left arrow");
  EXPECT_EQ(CaptionOf("PauseKeyButton"), "Press a key");
  Press(Key::K);
  EXPECT_EQ(CaptionOf("WalkLeftKeyButton"), "Left arrow");
  EXPECT_EQ(CaptionOf("PauseKeyButton"), "K");
}

}  // namespace
