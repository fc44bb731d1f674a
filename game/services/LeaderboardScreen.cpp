/*
 * Builds the leaderboard overlay from a list of scores and keeps its replay marks current. Build
 * lays out the header, then either the empty message or column headings and the rows, which
 * MakeRow fills. A row also leaves a record in the LeaderboardMarks component on the overlay's
 * root, whose Update polls the replay verifier and rewrites a label when its check has ended.
 */
#include "services/LeaderboardScreen.h"

#include <string>

#include "engine/ui/Image.h"
#include "services/ServiceScreenParts.h"

using engine::GameObject;
using engine::HAlign;
using namespace service_screen;

namespace {

constexpr float kPanelWidth = 1160, kPanelHeight = 1020;
// Rows sit inside the panel's card (57 .. 1103 across at this size).
constexpr float kRowLeft = 80, kRowWidth = 1000, kRowHeight = 52, kRowPitch = 58;
constexpr float kColumnsHeight = 36;
// Columns inside a row.
constexpr engine::RectF kMedal{20, 4, 44, 44};
constexpr engine::RectF kRank{76, 0, 110, kRowHeight};
constexpr engine::RectF kScore{190, 0, 290, kRowHeight};
constexpr engine::RectF kDate{510, 0, 270, kRowHeight};
constexpr engine::RectF kMark{790, 0, 200, kRowHeight};
constexpr engine::Color kVerified{0.10f, 0.52f, 0.24f, 1};
constexpr engine::Color kNotVerified{0.72f, 0.20f, 0.16f, 1};

engine::Color MarkColour(ReplayMark mark) {
  return mark == ReplayMark::Verified ? kVerified : (mark == ReplayMark::NotVerified ? kNotVerified : kMuted);
}

// Gold, silver and bronze for the first three.
constexpr engine::Color kMedalTints[] = {
    {1.0f, 0.80f, 0.26f, 1}, {0.82f, 0.85f, 0.90f, 1}, {0.86f, 0.56f, 0.32f, 1}};

// Headings are children of the panel and cells are children of their row, so kRowLeft is added
// here to line them up: kRank starts at 76 in a row and at 156 in the panel.
void MakeColumnHeaders(GameObject* panel, float top) {
  const auto at = [top](engine::RectF column) {
    return engine::RectF{kRowLeft + column.x, top, column.w, kColumnsHeight};
  };
  MakeLabel("LeaderboardHeaderRank", panel, at(kRank), "Rank", 26, kMuted, HAlign::Left, true);
  MakeLabel("LeaderboardHeaderScore", panel, at(kScore), "Score", 26, kMuted, HAlign::Right, true);
  MakeLabel("LeaderboardHeaderDate", panel, at(kDate), "Date", 26, kMuted, HAlign::Left, true);
  MakeLabel("LeaderboardHeaderMark", panel, at(kMark), "Replay", 26, kMuted, HAlign::Left, true);
}

// `rank` counts from 1 and also sets the position: rank 3 starts 2 * 58 = 116 below `firstTop`.
void MakeRow(GameObject* panel, float firstTop, int rank, const ScoreEntry& entry, LeaderboardMarks& marks) {
  const std::string name = "LeaderboardRow" + std::to_string(rank);
  GameObject* row = MakeRect(
      name, panel, {kRowLeft, firstTop + static_cast<float>(rank - 1) * kRowPitch, kRowWidth, kRowHeight});
  row->AddComponent<engine::Image>("", rank == 1 ? kRowHighlight : kRowShade);
  // The test also keeps the index inside the three tints.
  if (rank <= 3) MakeIcon(name + "Medal", row, kMedal, "ui/icon_medal.svg", kMedalTints[rank - 1]);
  MakeLabel(name + "Rank", row, kRank, std::to_string(rank), 36, kTitle, HAlign::Left, true);
  MakeLabel(name + "Score", row, kScore, GroupThousands(entry.score), 38, kTitle, HAlign::Right, true);
  MakeLabel(name + "Date", row, kDate, ShortDate(entry.at), 30, kBody, HAlign::Left);
  const ReplayMark mark = ReplayVerifier::Get().MarkOf(entry);
  engine::Text& label =
      MakeLabel(name + "Mark", row, kMark, MarkText(mark), 28, MarkColour(mark), HAlign::Left, true);
  // The entry is stored by value, so later checks don't depend on the caller's list; `mark`
  // records what the label shows now.
  marks.rows.push_back({entry, engine::Ref<engine::Text>(&label), mark});
}

}  // namespace

void LeaderboardMarks::Update() {
  ReplayVerifier& verifier = ReplayVerifier::Get();
  verifier.Poll();
  for (Row& row : rows) {
    // Only rows still shown as checking are asked about again, so a mark that has settled stays as
    // it is.
    if (row.shown != ReplayMark::Checking || !row.label) continue;
    const ReplayMark now = verifier.MarkOf(row.entry);
    if (now == row.shown) continue;
    row.label->SetText(MarkText(now));
    row.label->SetColor(MarkColour(now));
    row.shown = now;
  }
}

std::string GroupThousands(std::int64_t value) {
  // Through the unsigned magnitude, so the lowest int64 has one too.
  const bool negative = value < 0;
  // Unsigned subtraction wraps modulo 2^64, so -9223372036854775808 gives 9223372036854775808;
  // negating it as a signed value would overflow.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 12345, at i = 2 with 3
    // left. The i > 0 test stops 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

GameObject* LeaderboardScreen::Build(std::string_view boardTitle, std::string_view player,
                                     const std::vector<ScoreEntry>& scores) {
  const Overlay overlay = MakeOverlay(kName, {kPanelWidth, kPanelHeight});
  GameObject* panel = overlay.panel;
  std::string subtitle(boardTitle);
  if (!player.empty()) subtitle += "  \u00b7  " + std::string(player);
  MakeHeader(overlay, "Leaderboard", "Leaderboard", "ui/icon_trophy.svg", subtitle);

  const float top = HeaderBottom(overlay) + 12;
  if (scores.empty()) {
    MakeIcon("LeaderboardEmptyIcon", panel, {kPanelWidth / 2 - 70, top + 120, 140, 140}, "ui/star_off.svg");
    MakeLabel("LeaderboardEmpty", panel, {80, top + 290, kPanelWidth - 160, 80}, "No scores yet", 50, kTitle,
              HAlign::Centre, true);
    MakeLabel("LeaderboardEmptyHint", panel, {80, top + 370, kPanelWidth - 160, 50},
              "Finish a duel to post the first score.", 32, kMuted, HAlign::Centre);
  } else {
    MakeColumnHeaders(panel, top);
    // Added before the rows because MakeRow appends to it; an empty board has no marks to update
    // and gets no component.
    LeaderboardMarks& marks = overlay.root->AddComponent<LeaderboardMarks>();
    // Compared as size_t before the cast, so a huge count isn't squeezed into an int. With kRows =
    // 10 the last row ends 36 + 6 + 9 * 58 + 52 = 616 below `top`.
    const int shown = scores.size() < static_cast<size_t>(kRows) ? static_cast<int>(scores.size()) : kRows;
    for (int i = 0; i < shown; ++i)
      MakeRow(panel, top + kColumnsHeight + 6, i + 1, scores[static_cast<size_t>(i)], marks);
  }
  MakeCloseButton(overlay);
  return overlay.root;
}
