/*
 * Supplies the list of missions and the rules that cut it into one range per slot. DailyMission
 * draws a number from a slot's range, stores it under the slot's mission key and uses it as a
 * position in the list, so the list and the ranges must change together.
 */
#include "DailyMissionTable.h"

#include "dailyProgress.h"

// Each entry's first number repeats its position. Inserting or reordering entries would make a
// draw already in the store point to another mission. Each call builds a new list.
std::vector<DailyMissionSlot> DailyMissionTable() {
  using T = DailyGoalsTasks;
  // Texts as the player has always seen them, leading blanks and all. The goal and the kind, not
  // the name or the text, are what counts (11 and 12 count duels, 15 counts score).
  return {
      {0, "100HitBalls", "Hit total 100 balls", T::Hitballs, 100, 1},
      {1, "200HitBalls", "Hit total 200 balls", T::Hitballs, 200, 1},
      {2, "10000Score", "Get 10000 Scores overall", T::getScore, 10000, 1},
      {3, "20000Score", "Get 20000 Scores overall", T::getScore, 20000, 1},
      {4, "30000Score", "Get 50000 Scores overall", T::getScore, 30000, 1},
      {5, "Hit20Enemies", "Hit Enemies 20 Times", T::HitEnemies, 20, 1},
      {6, "Hit30Enemies", "Hit Enemies 30 Times", T::HitEnemies, 30, 1},
      {7, "Play20Duel", " Play Duel Challenges 20 Times", T::PlayDuel, 20, 2},
      {8, "Play40Duel", "Play Duel Challenges 40 Times", T::PlayDuel, 40, 2},
      {9, "Play70Duel", "Play Duel Challenges 50 Times", T::PlayDuel, 50, 2},
      {10, "PlayTotal30Games", " Play Total 30 Games", T::playtotalgame, 30, 2},
      {11, "PlayTotal40Games", " Play Total 40 Games", T::PlayDuel, 40, 2},
      {12, "PlayTotal25Games", " Play Total 25 Games", T::PlayDuel, 25, 2},
      {13, "Get5Hits", " Get 5 Hits", T::gethit, 5, 2},
      {14, "Get10Hits", " Get 10 Hits", T::gethit, 10, 2},
      {15, "Get12Hits", " Get 12 Hits", T::getScore, 12, 2},
      {16, "Collect10Coins", " Collect Total 10 Coins", T::CollectCoins, 10, 3},
      {17, "Collect15Coins", " Collect Total 15 Coins", T::CollectCoins, 15, 3},
      {18, "Collect20Coins", " Collect Total 20 Coins", T::CollectCoins, 20, 3},
      {19, "Throw300Fire", " Fire 300 Times", T::throwfire, 300, 3},
      {20, "Throw500Fire", " Fire 500 Times", T::throwfire, 500, 3},
      {21, "Throw450Fire", " Fire 450 Times", T::throwfire, 450, 3},
      {22, "Use8Sield", " Use Shield 8 Times", T::useshield, 8, 3},
      {23, "Use10Sield", " Use Shield 10 Times", T::useshield, 10, 3},
      {24, "Use12Sield", " Use Shield 12 Times", T::useshield, 12, 3},
  };
}

const std::array<DailySlotRule, kDailySlots>& DailySlotRules() {
  // Both ends of a range belong to it: 0 to 6, 7 to 15 and 16 to 24 cover the list without gap or
  // overlap. The three keys are progress, mission, prize, all plain strings, so a swap would
  // compile unnoticed. The last numbers are coins, shields and spread fire: slot 1 pays 5, 0 and
  // 2.
  static constexpr std::array<DailySlotRule, kDailySlots> rules{{
      {0, 6, dailyProgress::Slot1Progress, dailyProgress::slotNumber1ID, dailyProgress::slot1Prize, 5, 0, 2},
      {7, 15, dailyProgress::Slot2Progress, dailyProgress::slotNumber2ID, dailyProgress::slot2Prize, 5, 2, 0},
      {16, 24, dailyProgress::Slot3Progress, dailyProgress::slotNumber3ID, dailyProgress::slot3Prize, 20, 2,
       2},
  }};
  return rules;
}
