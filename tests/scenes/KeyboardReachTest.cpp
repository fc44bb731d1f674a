// Every screen by keyboard alone: from any button the arrows lead, step by step, to every other
// button a tap could reach on that screen, so nothing is left to the mouse.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Button;
using engine::Key;
using scenetest::SceneTest;

// Checks keyboard navigation by searching the screen as a graph, with buttons as nodes and arrow
// presses as edges. For each screen the test starts a fresh game, opens the screen by taps,
// collects the buttons a tap could hit, and then follows all four arrows from every button it gets
// to. Whatever was collected but not visited is reported by name. Focus is state shared with the
// UI system, so the search sets it again before each press.
class KeyboardReachTest : public SceneTest {
 protected:
  // Buttons a tap could press now.
  static std::set<const Button*> Tappable() {
    std::set<const Button*> found;
    engine::GameObject::ForEach([&](engine::GameObject& o) {
      const Button* b = o.GetComponent<Button>();
      if (!b || !b->isActiveAndEnabled() || !b->interactable()) return;
      // Hit-tests the button's own centre: one lying under a dialog or another button gets a
      // different answer and is left out, since a tap could not press it.
      if (engine::UISystem::ButtonAt(engine::UISystem::CentreOf(o)) == b) found.insert(b);
    });
    return found;
  }
  // Names of the tappable buttons the arrows never reach from the first focus.
  static std::vector<std::string> Unreached() {
    const std::set<const Button*> all = Tappable();
    // Clears any focus left from opening the screen, so the search starts where a first arrow
    // press would put a player.
    engine::UISystem::SetFocus(nullptr);
    Press(Key::Down);  // the first arrow focuses a first button
    std::set<const Button*> seen;
    std::vector<Button*> todo;
    // If the arrow focuses nothing, the search visits nothing and every tappable button is
    // reported.
    if (Button* first = engine::UISystem::Focused()) todo.push_back(first);
    while (!todo.empty()) {
      Button* b = todo.back();
      todo.pop_back();
      // A button can be queued several times before its first visit; only that visit tries its
      // arrows.
      if (!seen.insert(b).second) continue;
      for (Key arrow : {Key::Left, Key::Right, Key::Up, Key::Down}) {
        // The previous press may have moved the focus. Without this, Right would be tried from
        // wherever Left had led and not from b.
        engine::UISystem::SetFocus(b);
        Press(arrow);
        if (Button* next = engine::UISystem::Focused(); next && !seen.count(next)) todo.push_back(next);
      }
    }
    std::vector<std::string> missing;
    // Compares against the tappable set only, so a visited button outside that set is no failure.
    for (const Button* b : all) {
      if (!seen.count(b)) missing.push_back(b->gameObject().name());
    }
    return missing;
  }
};

TEST_F(KeyboardReachTest, EveryButtonOfEveryScreenIsReachedByTheArrows) {
  struct Screen {
    const char* name;
    std::function<void()> open;
  };
  // Each open function starts from the main menu of a fresh game, so the first has nothing to do
  // and the others hold the whole path to their screen.
  const Screen screens[] = {
      {"main menu", [] {}},
      {"settings", [] { Tap("SettingsButton"); }},
      {"shop", [] { Tap("ShopButton"); }},
      {"coins lacking",
       [] {
         Tap("ShopButton");
         Tap("BuyShieldButton");
       }},
      {"daily missions", [] { Tap("DailyMissionButton"); }},
      {"leaderboard",
       [] {
         Tap("LeaderboardButton");
         Frames(1);
       }},
      {"world selection", [] { Tap("MainMenuPlayButton"); }},
      {"town levels",
       [] {
         Tap("MainMenuPlayButton");
         Tap("TownWorldButton");
       }},
      {"snow levels",
       [] {
         Tap("MainMenuPlayButton");
         Tap("SnowWorldButton");
       }},
      {"comic",
       [] {
         Tap("MainMenuPlayButton");
         Tap("TownWorldButton");
         Tap("LevelButton1");
       }},
      {"start screen",
       [] {
         StartLevelFromCommandLine(3);
         Frames(1);
       }},
      {"pause screen",
       [] {
         StartLevelFromCommandLine(3);
         Frames(1);
         Tap("PlayButton");
         Tap("PauseButton");
       }},
      {"leave question",
       [] {
         StartLevelFromCommandLine(3);
         Frames(1);
         Tap("PlayButton");
         Tap("PauseButton");
         Tap("LeaveLevelButton");
       }},
      {"results",
       [] {
         StartLevelFromCommandLine(3);
         Frames(1);
         Tap("PlayButton");
         // Ends the level by a direct call, so the results come up without the level being played
         // through.
         Game().LevelComplete();
         RunUntil(ResultsShown, 3);
       }},
      {"duel screen", [] { Tap("DuelButton"); }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    // Puts each screen on a new game, so that nothing opened or changed for the previous one
    // remains.
    Restart();
    StartGame();
    s.open();
    // With no buttons found, the list of unreached ones would be empty too and the check below
    // would pass without testing anything.
    ASSERT_FALSE(Tappable().empty());
    // Comparing with an empty list, not just its size, makes a failure print the names of the
    // buttons missed.
    EXPECT_EQ(Unreached(), std::vector<std::string>{});
  }
}

}  // namespace
