#pragma once
// The saved progress holds exactly one record per level, levels 1 to 30 in order: the world star
// sums count the first 15 and the next 15 by position, and the selection screens look a level up
// by its number.
#include "Scripts/Common/GameData.h"

constexpr int kRecordedLevelCount = 30;

// Records for levels 1 to 30 as a first start has them: no stars, no score, not completed.
PlayerDataList FreshPlayerRecords();

// One record per level 1 to 30, in level order: the stored record where there is one, a fresh one
// where there is none. Of two records of one level (an earlier version's upgrade appended a second
// set) the more advanced stays: completed before not, then more stars, then the first. Records of
// other level numbers describe no level and are left out.
PlayerDataList OnePerLevel(const PlayerDataList& stored);
