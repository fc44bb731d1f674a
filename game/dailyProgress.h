#pragma once
// Store keys of the day's missions, per slot: progress, the mission drawn, and the prize-paid mark.
class dailyProgress {
 public:
  dailyProgress() = delete;

  static constexpr const char* Slot1Progress = "Slt1";
  static constexpr const char* Slot2Progress = "Slt2";
  static constexpr const char* Slot3Progress = "Slt3";
  static constexpr const char* slotNumber1ID = "sltNum1";
  static constexpr const char* slotNumber2ID = "sltNum2";
  static constexpr const char* slotNumber3ID = "sltNum3";
  static constexpr const char* slot1Prize = "DPrize1";
  static constexpr const char* slot2Prize = "DPrize2";
  static constexpr const char* slot3Prize = "DPrize3";
};
