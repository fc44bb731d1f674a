// The in-level HUD: points, clock and pause along the top, the charge controls, the start-level
// screen (also the pause screen), the duel screen and the results panel.
#include <memory>
#include <string>

#include "Scripts/Common/AndroidBackButton.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/EndGameDialogModel.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/UIRect.h"
#include "replay/WatchReplay.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using namespace ui_kit;

constexpr engine::Color kWhite = engine::Color::white();
constexpr engine::Color kFaded{1, 1, 1, 0.35f};

// Starts play from the start-level or duel screen, or resumes from the pause screen.
void PlayOrResume() {
  GameManager& game = GameManager::Instance();
  // One Play button serves both the start and the pause screen, so the case is decided when it is
  // pressed, not when it is built.
  if (game.Paused()) {
    // PauseGame is called here with the game already paused, which makes it the way back into
    // play.
    InGameDialogModel::Instance().PauseGame();
  } else {
    game.PlayGame();
  }
}

// Closes the HUD after a leave button has unloaded the level; the next level reopens it (and its
// activation resets it). The bar the results panel hid comes back with it.
void CloseHud(InGameDialogModel& hud) {
  if (hud.BallTransforms) hud.BallTransforms->SetActive(true);
  hud.gameObject().SetActive(false);
}

// Leaves a level for its world's level screen, or a duel for the main menu.
void LeaveLevel() {
  // BackButtons comes first, while the HUD is still up, then the HUD is closed, and only then does
  // the level screen open. It is given the start screen because that is the screen this leave was
  // pressed on.
  UIController& ui = UIController::Instance();
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  ui.BackButtons(dialog.StartScreen.get());
  CloseHud(dialog);
  ui.WorldSelecionOpen();
}

// Keeps LeaveLevel's order but hands over the duel screen. The main menu is opened only if its
// model has been set, since BuildMainMenu sets that pointer and not the HUD.
void LeaveDuel() {
  UIController& ui = UIController::Instance();
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  ui.BackButtons(dialog.OnlineScreen.get());
  CloseHud(dialog);
  if (ui._mainMenuDialogModel) ui.MenuOpen(&ui._mainMenuDialogModel->gameObject());
}

// The online flag is read at the moment of leaving, so the single leave question can serve levels
// and duels alike.
void Leave() {
  GameManager::Instance().online ? LeaveDuel() : LeaveLevel();
}

// The leave question's layer, set once it is built.
using LeaveQuestion = std::shared_ptr<Ref<GameObject>>;

// A game under way asks once before it is given up; one not yet started, or over, does not.
void AskToLeave(const LeaveQuestion& confirm) {
  // Both the shared holder and the Ref inside it are tested, because the buttons are wired up
  // before the question exists. With no question to show, the press leaves at once instead of
  // doing nothing.
  if (GameManager::Instance().Paused() && confirm && *confirm) {
    UIController::Instance().MenuOpen(confirm->get());
  } else {
    Leave();
  }
}

// Builds the question with two ways out: Stay closes only this layer, so the screen it was asked
// from remains, while Leave goes on to the same Leave() that an unasked press reaches. The
// returned layer is what AskToLeave opens. The back button is tied to Stay, so pressing it never
// gives up the game.
Ref<GameObject> BuildLeaveConfirm(GameObject& root) {
  const Modal confirm = ModalPanel("LeaveConfirm", root, {940, 560}, false);
  GameObject& panel = *confirm.panel;
  Label("LeaveConfirmTitle", panel, kTop, {0, 120}, {800, 90}, "Leave?", 72, kInk, true);
  Label("LeaveConfirmText", panel, kTop, {0, 230}, {800, 70}, "The points of this game are lost.", 40,
        kMutedInk);
  const Ref<GameObject> layer = confirm.layer;
  TextButton("LeaveStayButton", panel, kBottom, {-210, -110}, {360, 120}, "Stay",
             [layer] { UIController::Instance().MenuClose(layer.get()); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  TextButton("LeaveConfirmButton", panel, kBottom, {210, -110}, {360, 120}, "Leave", [layer] {
    // The question is switched off by itself first, because CloseHud deactivates only the HUD root
    // above it and does not touch this layer.
    if (layer) layer->SetActive(false);
    Leave();
  });
  return layer;
}

void BuildTopBar(InGameDialogModel& hud, GameObject& gamePlay) {
  GameObject* points = Rect("PointsFrame", gamePlay, kTopLeft, {40, 30}, {340, 110}, {0, 0});
  points->AddComponent<engine::Image>("ui/frame.svg");
  hud.PointsText = &Caption("PointsText", *points, "0000", 64, kWhite);

  GameObject* timer = Rect("TimerFrame", gamePlay, kTop, {0, 30}, {260, 110}, {0.5f, 0});
  timer->AddComponent<engine::Image>("ui/frame.svg");
  // The frame is kept as well as the text, so the clock can be shown or hidden whole. It starts
  // hidden, and a level with a clock has to switch it on.
  hud.TimerFrame = timer;
  hud.TimerText = &Caption("TimerText", *timer, "0", 64, kWhite);
  timer->SetActive(false);
}

// Entry 0: no charge held (faded, inert); entry 1: switched on (gold, tap switches it off);
// entry 2: held (tap switches it on). The count sits beside the three.
std::vector<Ref<GameObject>> ChargeControl(const std::string& name, GameObject& bar, float x,
                                           const std::string& icon, const char* amountName,
                                           Ref<engine::Text>& amount,
                                           void (InGameDialogModel::*toggle)(bool)) {
  // Builds one charge control and returns its three entries in state order, so the caller can pick
  // one by index. The text for the count goes out through the amount reference, straight into the
  // HUD's own field. The toggle is a member function pointer, which lets shield and spread fire
  // share this code.
  GameObject* control = Rect(name + "Control", bar, kTopLeft, {x, 165}, {130, 130}, {0, 0});
  std::vector<Ref<GameObject>> entries;
  // Indexed like the entries: faded for none held, gold for on, white for held.
  const engine::Color tints[3] = {kFaded, kGold, kWhite};
  for (int i = 0; i < 3; ++i) {
    GameObject* entry = Fill(name + std::to_string(i), *control, i == 2);
    entry->AddComponent<engine::Image>("ui/button_round.svg", tints[i]);
    Icon(name + std::to_string(i) + "Icon", *entry, kCentre, {0, -4}, {72, 72}, icon,
         i == 0 ? kFaded : kWhite);
    // Entry 0 gets no button at all, so a tap with no charge held reaches no toggle.
    if (i > 0) {
      // Each button asks for the opposite of the state it shows: entry 2, held but off, sends
      // true, and entry 1, already on, sends false.
      const bool switchOn = i == 2;
      // The handler copies the toggle and the flag and looks the dialog up when tapped, so it
      // holds nothing that ends with this call.
      entry->AddComponent<engine::Button>().onClick.AddListener(
          [toggle, switchOn] { (InGameDialogModel::Instance().*toggle)(switchOn); });
    }
    entries.emplace_back(entry);
  }
  // The badge is a child of the control and not of an entry, so the count stays in place whichever
  // entry is showing.
  GameObject* badge = Rect(name + "Badge", *control, kBottomRight, {8, 8}, {64, 52}, {1, 1});
  badge->AddComponent<engine::Image>("", engine::Color{0.16f, 0.12f, 0.24f, 0.85f});
  amount = &Caption(amountName, *badge, "0", 34, kWhite);
  return entries;
}

// What a person taps during play: pause and the two charges. Hidden while the results show.
void BuildPlayControls(InGameDialogModel& hud, GameObject& gamePlay) {
  // Pause and both charges hang from this one object, so switching it off hides them together. The
  // points and the clock are its siblings under GamePlay and stay visible. CloseHud switches it
  // back on.
  GameObject* bar = Fill("BallTransforms", gamePlay);
  hud.BallTransforms = bar;
  IconButton("PauseButton", *bar, kTopRight, {-105, 105}, 130, "ui/icon_pause.svg",
             [] { GameManager::Instance().Pause(); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  // The controls start at x 50 and 210 and are 130 wide, which leaves 30 between them.
  hud.ShieldSelection = ChargeControl("ShieldSelection", *bar, 50, "ui/icon_shield.svg", "ShieldAmount",
                                      hud.ShieldAmount, &InGameDialogModel::ShieldToggleOnOff);
  hud.SpreadSelections = ChargeControl("SpreadSelections", *bar, 210, "ui/icon_fire.svg", "SpreadFireAmount",
                                       hud.SpreadFireAmount, &InGameDialogModel::SpreadFireToggleonOff);
}

// A caption on the left and its value on the right, one row of the start-level screen's goals.
Ref<engine::Text> GoalRow(const std::string& name, GameObject& panel, float y, std::string_view caption) {
  // With both rects placed by their centres, the caption ends at -170 + 210 = 40 and the value
  // begins at 230 - 180 = 50. Aligning one right and the other left makes them meet at that gap of
  // 10, however long either text is.
  Label(name + "Caption", panel, kTop, {-170, y}, {420, 64}, caption, 40, kMutedInk)
      .SetAlignment(engine::HAlign::Right);
  engine::Text& value = Label(name, panel, kTop, {230, y}, {360, 64}, "", 44, kInk, true);
  value.SetAlignment(engine::HAlign::Left);
  return &value;
}

// Builds the screen shown before play and during a pause, storing in the HUD each text that
// changes later. The leave question is still empty at this point, so it is only passed on to the
// button's handler and must not be read here.
void BuildStartScreen(InGameDialogModel& hud, GameObject& root, const LeaveQuestion& confirm) {
  const Modal screen = ModalPanel("StartScreen", root, {1100, 940}, false);
  GameObject& panel = *screen.panel;
  hud.StartScreen = screen.layer;
  // The pause screen is this screen with a ribbon over its top edge.
  GameObject* paused = Rect("PausedTitle", panel, kTop, {0, -5}, {460, 110});
  paused->AddComponent<engine::Image>("ui/banner.svg");
  Caption("PausedTitleText", *paused, "Paused", 64, engine::Color::white());
  paused->SetActive(false);
  hud.PausedTitle = paused;
  hud.Leveltxt = &Label("Leveltxt", panel, kTop, {0, 120}, {800, 90}, "Level", 72, kInk, true);
  engine::Text& message = Label("msg", panel, kTop, {0, 225}, {900, 110}, "", 36, kMutedInk);
  message.SetWrap(true);
  hud.msg = &message;
  hud.BallMStxt = GoalRow("BallMStxt", panel, 320, "Balls");
  hud.ScoreMStxt = GoalRow("ScoreMStxt", panel, 390, "Score goal");
  hud.TimeMstxt = GoalRow("TimeMstxt", panel, 460, "Time goal");
  // The two arrays run in parallel: entry i of names labels the text that is stored through entry
  // i of fields. Reordering one means reordering the other.
  const char* names[3] = {"FirstMS", "SecondMS", "ThirdMs"};
  Ref<engine::Text>* fields[3] = {&hud.FirstMS, &hud.SecondMS, &hud.ThirdMs};
  for (int i = 0; i < 3; ++i) {
    // Gives -260, 0 and 260, one column for each milestone.
    const float x = -260.0f + 260.0f * static_cast<float>(i);
    GameObject* milestone = Rect(std::string(names[i]) + "Star", panel, kTop, {x, 570}, {240, 140});
    for (int s = 0; s <= i; ++s) {
      // Milestone i shows i + 1 stars, 48 apart and centred on its column. For i = 2 the offsets
      // are -48, 0 and 48; for i = 1 they are -24 and 24. The casts matter, since an integer i / 2
      // would put the pair off centre.
      const float offset = (static_cast<float>(s) - static_cast<float>(i) / 2) * 48;
      Icon(std::string(names[i]) + "Icon" + std::to_string(s), *milestone, kTop, {offset, 30}, {56, 56},
           "ui/star_on.svg");
    }
    *fields[i] = &Label(names[i], *milestone, kBottom, {0, -30}, {240, 56}, "0", 40, kInk, true);
  }
  engine::Text& howTo = Label("HowToPlay", panel, kTop, {0, 692}, {940, 80}, "", 28, kMutedInk);
  howTo.SetWrap(true);
  hud.HowToPlay = &howTo;
  // The shared pointer is captured by value, which keeps the holder alive after BuildHud returns
  // and lets the press see the question put in it later.
  TextButton("LeaveLevelButton", panel, kBottom, {-230, -135}, {360, 120}, "Levels",
             [confirm] { AskToLeave(confirm); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  TextButton("PlayButton", panel, kBottom, {230, -135}, {360, 120}, "Play", PlayOrResume);
}

// One screen serves before, during a pause of, and after a duel. The score, the rank and the retry
// button therefore start hidden and are stored in the HUD, so that they can be shown once there is
// a result.
void BuildOnlineScreen(InGameDialogModel& hud, GameObject& root, const LeaveQuestion& confirm) {
  const Modal screen = ModalPanel("OnlineScreen", root, {1000, 760}, false);
  GameObject& panel = *screen.panel;
  hud.OnlineScreen = screen.layer;
  Label("OnlineTitle", panel, kTop, {0, 120}, {800, 90}, "Duel", 76, kInk, true);
  Label("OnlineHint", panel, kTop, {0, 220}, {820, 80}, "Wave after wave: one hit ends the duel.", 38,
        kMutedInk);
  engine::Text& score = Label("OnlineScore", panel, kTop, {0, 330}, {800, 100}, "", 64, kInk, true);
  score.gameObject().SetActive(false);
  hud.OnlineScore = &score;
  engine::Text& rank = Label("OnlineRank", panel, kTop, {0, 425}, {800, 70}, "", 40, kMutedInk);
  rank.gameObject().SetActive(false);
  hud.OnlineRank = &rank;
  GameObject* row = Rect("OnlineButtons", panel, kBottom, {0, -130}, {900, 120});
  // The layout places the buttons, which is why each is given position {0, 0}. With Retry hidden,
  // the two others take 360 + 60 + 360 = 780 of the row's 900.
  row->AddComponent<engine::RowLayout>().spacing = 60;
  TextButton("LeaveDuelButton", *row, kCentre, {0, 0}, {360, 120}, "Menu", [confirm] { AskToLeave(confirm); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  hud.playbutton =
      &TextButton("playbutton", *row, kCentre, {0, 0}, {360, 120}, "Play", PlayOrResume).gameObject();
  GameObject& retry = TextButton("DuelRetryButton", *row, kCentre, {0, 0}, {360, 120}, "Retry", [] {
                        UIController& ui = UIController::Instance();
                        InGameDialogModel& dialog = InGameDialogModel::Instance();
                        ui.BackButtons(dialog.OnlineScreen.get());
                        // The HUD has to go inactive before the new duel starts: its reset happens
                        // on activation, and an object that is still active would not be activated
                        // again.
                        CloseHud(dialog);
                        ui.OnlinePlay();
                      }).gameObject();
  retry.SetActive(false);
  hud.DuelRetryButton = &retry;
  // Once the duel is over (its score shows), its replay can be watched.
  WatchReplayButton& watch = panel.AddComponent<WatchReplayButton>();
  watch.button = &TextButton("DuelWatchReplayButton", panel, kBottom, {0, -250}, {340, 66}, "Watch replay",
                             [] { WatchLastReplay(); });
  watch.showWith = &score.gameObject();
}

// The level after `level` from its world's level screen, as a person would choose it there.
void PlayNextLevel(int level) {
  // Repeats what a press on a level button does, closing the level screen and then setting the
  // level, after first opening the screen that level belongs to. The screen is looked up for level
  // + 1, so finishing level 15 opens World2Levels for level 16. Callers close the HUD before
  // coming here.
  UIController& ui = UIController::Instance();
  GameObject* levels = GameObject::Find(LevelScreenName(level + 1));
  ui.WorldSelecionOpen(levels);
  ui.MenuClose(levels);
  ui.SetLevelValue(level + 1);
}

// Builds the results of a level. Whatever depends on the outcome (message, earned stars, reason,
// next button) starts hidden and is stored in the HUD, so a fresh panel claims no result.
void BuildEndGamePanel(InGameDialogModel& hud, GameObject& root) {
  const Modal screen = ModalPanel("EndGamePanel", root, {1100, 820}, false);
  GameObject& panel = *screen.panel;
  screen.layer->AddComponent<EndGameDialogModel>();
  hud.EndGamePanel = screen.layer;
  engine::Text& result = Label("FinalResultMsg", panel, kTop, {0, 115}, {820, 100}, "", 72, kInk, true);
  result.gameObject().SetActive(false);
  hud.FinalResultMsg = &result;

  // Entry 0: the row of empty stars every completed level shows; 1 to 3: the stars earned.
  GameObject* row = Rect("stars", panel, kTop, {0, 290}, {600, 170});
  GameObject* track = Fill("stars0", *row, false);
  // The empty and the earned stars share these positions and sizes, so each earned star exactly
  // covers its empty one. The middle one is larger and sits 30 higher, since y grows downwards.
  const float xs[3] = {-190, 0, 190};
  const float ys[3] = {20, -10, 20};
  const float sizes[3] = {140, 170, 140};
  for (int i = 0; i < 3; ++i) {
    Icon("StarTrack" + std::to_string(i + 1), *track, kCentre, {xs[i], ys[i]}, {sizes[i], sizes[i]},
         "ui/star_off.svg");
  }
  // Must be added before the earned stars, so that an index equals a star number: stars[2] is the
  // second star. Entries are only ever appended here, so building the same HUD twice would break
  // that match.
  hud.stars.emplace_back(track);
  for (int i = 0; i < 3; ++i) {
    engine::Image& star = Icon("stars" + std::to_string(i + 1), *row, kCentre, {xs[i], ys[i]},
                               {sizes[i], sizes[i]}, "ui/star_on.svg");
    star.gameObject().SetActive(false);
    hud.stars.emplace_back(&star.gameObject());
  }
  // A failed level earns no stars: its row says why instead.
  engine::Text& reason = Label("FailReason", panel, kTop, {0, 290}, {900, 90}, "", 46, kMutedInk, true);
  reason.gameObject().SetActive(false);
  hud.FailReason = &reason;
  Label("FinalScoreCaption", panel, kTop, {0, 420}, {600, 56}, "Score", 40, kMutedInk);
  hud.FinalScoreText = &Label("FinalScoreText", panel, kTop, {0, 500}, {700, 110}, "0", 96, kInk, true);

  GameObject* buttons = Rect("ResultButtons", panel, kBottom, {0, -135}, {1000, 120});
  // Three buttons of 300 with two gaps of 40 take 980 of the row's 1000, so a wider button or gap
  // needs a wider row.
  buttons->AddComponent<engine::RowLayout>().spacing = 40;
  TextButton("BackToMenuButton", *buttons, kCentre, {0, 0}, {300, 120}, "Levels",
             [] {
               UIController& ui = UIController::Instance();
               InGameDialogModel& dialog = InGameDialogModel::Instance();
               // Goes the way of LeaveLevel but from the results panel, and without the question,
               // since a finished game has nothing left to lose.
               ui.BackButtons(dialog.EndGamePanel.get());
               CloseHud(dialog);
               ui.WorldSelecionOpen();
             })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  TextButton("RetryButton", *buttons, kCentre, {0, 0}, {300, 120}, "Retry", [] {
    UIController& ui = UIController::Instance();
    InGameDialogModel& dialog = InGameDialogModel::Instance();
    // Copied before BackButtons takes the level down, so the number passed to SetLevelValue is the
    // level just played whatever the teardown does to LevelId.
    const int level = GameManager::Instance().LevelId;
    ui.BackButtons(dialog.EndGamePanel.get());
    CloseHud(dialog);
    ui.SetLevelValue(level);
  });
  GameObject& next = TextButton("NextLevelButton", *buttons, kCentre, {0, 0}, {300, 120}, "Next level", [] {
                       UIController& ui = UIController::Instance();
                       InGameDialogModel& dialog = InGameDialogModel::Instance();
                       // Read before the teardown, as for Retry. PlayNextLevel adds the 1 itself,
                       // so it must be given the level just finished.
                       const int level = GameManager::Instance().LevelId;
                       ui.BackButtons(dialog.EndGamePanel.get());
                       CloseHud(dialog);
                       PlayNextLevel(level);
                     }).gameObject();
  next.SetActive(false);
  hud.NextLevelButton = &next;
  // Unlike the duel's button, this one sets no showWith: the panel it sits on appears only with a
  // result.
  panel.AddComponent<WatchReplayButton>().button = &TextButton(
      "WatchReplayButton", panel, kBottom, {0, -242}, {340, 66}, "Watch replay", [] { WatchLastReplay(); });
}

}  // namespace

// Turns the HUD's own object into the canvas and hangs everything below it, so CloseHud hides the
// lot by deactivating that one object. The play area comes first and the modal screens after it,
// which puts them over the points and controls.
void BuildHud(InGameDialogModel& hud) {
  GameObject& root = hud.gameObject();
  root.AddComponent<engine::Canvas>().sortOrder = kHudOrder;
  root.AddComponent<engine::UIRect>().Stretch();
  GameObject* gamePlay = Fill("GamePlay", root);
  hud.GamePlay = gamePlay;
  BuildTopBar(hud, *gamePlay);
  BuildPlayControls(hud, *gamePlay);
  // Built last, so the question covers the screen it was asked from.
  const auto confirm = std::make_shared<Ref<GameObject>>();
  // Both screens receive the same holder while it is still empty. Filling it at the end reaches
  // their leave buttons too, because they share the holder and do not copy its content.
  BuildStartScreen(hud, root, confirm);
  BuildOnlineScreen(hud, root, confirm);
  BuildEndGamePanel(hud, root);
  *confirm = BuildLeaveConfirm(root);
}

}  // namespace menu_scene
