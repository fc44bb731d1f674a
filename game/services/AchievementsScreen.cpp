/*
 * Builds the achievements overlay in a single pass and hands back its root object. Build first
 * counts the unlocked entries for the header, then measures the space between header and close
 * button, and from that derives one row pitch shared by the whole list. MakeRow turns one status
 * into a row whose icon, text sizes and label boxes all scale from the row height. Nothing is kept
 * between calls, so a changed status needs a new Build.
 */
#include "services/AchievementsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "services/ServiceScreenParts.h"

using engine::GameObject;
using engine::HAlign;
using namespace service_screen;

namespace {

constexpr float kPanelWidth = 1320, kPanelHeight = 1020;
// Rows sit inside the panel's card (64 .. 1256 across at this size).
constexpr float kRowLeft = 90, kRowWidth = 1140, kRowGap = 12, kMaxPitch = 132;
// Measured inside a row: text runs from 136 to 800 and status from 820 to 1116, which leaves 24
// before the row's right edge at 1140.
constexpr float kTextLeft = 136, kTextWidth = 664, kStatusLeft = 820, kStatusWidth = 296;

// Not earned yet: the medal greyed out.
constexpr engine::Color kDimmedMedal{0.70f, 0.72f, 0.78f, 0.55f};

std::string ProgressText(const AchievementStatus& a) {
  // Rounds down, so 99.9 reads "99% done" and a locked row cannot claim 100%.
  if (a.percent > 0 && a.percent < 100)
    return std::to_string(static_cast<int>(std::floor(a.percent))) + "% done";
  return "Not yet earned";
}

void MakeRow(GameObject* panel, int number, float top, float height, const AchievementStatus& a) {
  const std::string name = "AchievementRow" + std::to_string(number);
  const bool hidden = a.state == AchievementState::Hidden;
  const bool unlocked = a.state == AchievementState::Unlocked;
  GameObject* row = MakeRect(name, panel, {kRowLeft, top, kRowWidth, height});
  row->AddComponent<engine::Image>("", unlocked ? kRowHighlight : kRowShade);

  // A full row is 132 - 12 = 120 high and gets the 92 icon. At height 68 the icon shrinks to 52
  // and its left edge moves to 42, so it stays centred in the same 92-wide column.
  const float icon = std::min(92.0f, height - 16);
  const engine::RectF iconRect{22 + (92 - icon) / 2, (height - icon) / 2, icon, icon};
  if (hidden) {
    MakeIcon(name + "Icon", row, iconRect, "ui/icon_lock.svg");
  } else {
    MakeIcon(name + "Icon", row, iconRect, "ui/icon_medal.svg",
             unlocked ? engine::Color::white() : kDimmedMedal);
  }

  // At height 120 both caps apply (38.4 becomes 38, 28.8 becomes 28); lower rows scale the text
  // down with them.
  const float titleSize = std::min(38.0f, height * 0.32f), bodySize = std::min(28.0f, height * 0.24f);
  MakeLabel(name + "Title", row, {kTextLeft, height * 0.08f, kTextWidth, height * 0.44f},
            hidden ? AchievementsScreen::kHiddenTitle : a.title, titleSize, hidden ? kMuted : kTitle,
            HAlign::Left, true);
  MakeLabel(name + "Description", row, {kTextLeft, height * 0.52f, kTextWidth, height * 0.42f},
            hidden ? "Keep playing to find out." : a.description, bodySize, hidden ? kMuted : kBody,
            HAlign::Left)
      .SetWrap(true);

  if (unlocked) {
    MakeLabel(name + "Status", row, {kStatusLeft, height * 0.10f, kStatusWidth, height * 0.42f}, "Unlocked",
              titleSize * 0.85f, kAmber, HAlign::Right, true);
    MakeLabel(name + "Date", row, {kStatusLeft, height * 0.52f, kStatusWidth, height * 0.38f},
              ShortDate(a.at), bodySize * 0.93f, kMuted, HAlign::Right);
  } else {
    // Without a date to show, the status is centred over the whole row height. A hidden row leaves
    // it blank, so its progress is not given away.
    MakeLabel(name + "Status", row, {kStatusLeft, 0, kStatusWidth, height}, hidden ? "" : ProgressText(a),
              bodySize, kMuted, HAlign::Right);
    // Created empty so that each row has the same set of children, whatever its state.
    MakeLabel(name + "Date", row, {kStatusLeft, height * 0.52f, kStatusWidth, height * 0.38f}, "", bodySize,
              kMuted, HAlign::Right);
  }
}

}  // namespace

GameObject* AchievementsScreen::Build(const std::vector<AchievementStatus>& achievements) {
  const Overlay overlay = MakeOverlay(kName, {kPanelWidth, kPanelHeight});
  const auto unlocked =
      std::count_if(achievements.begin(), achievements.end(),
                    [](const AchievementStatus& a) { return a.state == AchievementState::Unlocked; });
  MakeHeader(overlay, "Achievements", "Achievements", "ui/star_on.svg",
             std::to_string(unlocked) + " of " + std::to_string(achievements.size()) + " unlocked");

  // Five rows take their full height; a longer list shares the space above the close button.
  const float firstTop = HeaderBottom(overlay) + 16;
  const float space = CloseButtonTop(overlay) - 24 - firstTop;
  // At least 1, so an empty list does not divide by zero; the loop below then makes no rows.
  const float count = static_cast<float>(std::max<size_t>(achievements.size(), 1));
  const float pitch = std::min(kMaxPitch, space / count);
  for (size_t i = 0; i < achievements.size(); ++i) {
    MakeRow(overlay.panel, static_cast<int>(i) + 1, firstTop + static_cast<float>(i) * pitch, pitch - kRowGap,
            achievements[i]);
  }
  MakeCloseButton(overlay);
  return overlay.root;
}
