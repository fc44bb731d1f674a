/*
 * Reads the stored progress and one level's score goal at Start, level 1 being index 0.
 */
#include "Scripts/Models/UI/MinorDialogModels.h"

#include "Scripts/Controllers/DataController.h"

void InGameModel::Start() {
  DataController& data = DataController::Instance();
  list = data.Get_Data();
  milestoneScore = data.GetlevelMileStones(LevelId - 1).Score();
  score = 123;
  if (score > milestoneScore) ++star;
}
