/*
 * Checks how a UI object's rectangle on the canvas is worked out from its anchors, margins, pivot
 * and scale. One test runs a table of placements under two parents, the whole canvas and an offset
 * panel, so a result that ignored the parent's position or size would fail in one of them. The
 * other test follows a chain of panel, plain group and child, then scales the panel and the child
 * in turn, each step building on the one before. Coordinates start at the top left and y grows
 * downwards.
 */
#include <functional>

#include "UiFixture.h"
#include "engine/ui/UIRect.h"

using engine::GameObject;
using engine::RectF;
using engine::UIRect;
using engine::Vec2;

namespace {

// Compares with a small tolerance because layout is float arithmetic. The four separate checks
// show which side is off.
void ExpectRect(RectF actual, RectF expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.w, expected.w, 1e-3);
  EXPECT_NEAR(actual.h, expected.h, 1e-3);
}

}  // namespace

class UILayout : public uitest::UiTest {};

TEST_F(UILayout, AnchoredChildrenFollowTheirParentsRect) {
  // One placement and its expected result under either parent. The set function receives a newly
  // added UIRect.
  struct Child {
    const char* name;
    std::function<void(UIRect&)> set;
    RectF inCanvas;  // directly under the canvas (0, 0, 1920, 1080)
    RectF inPanel;   // under a panel at 100, 50, 800 x 400
  };
  // Margins are taken off the parent's size: in the first row 1920 - 10 - 30 = 1880 wide on the
  // canvas, and 800 - 10 - 30 = 760 in the panel, starting at 100 + 10 = 110.
  const Child children[] = {
      {"stretched with margins L10 T20 R30 B40",
       [](UIRect& r) { r.Stretch(10, 20, 30, 40); },
       {10, 20, 1880, 1020},
       {110, 70, 760, 340}},
      {"centred, fixed 200 x 100",
       [](UIRect& r) {
         // With no pivot given the rect is centred on its anchor: 960 - 100 = 860 and 540 - 50 =
         // 490. The panel's centre is 500, 250, which gives 400, 200.
         r.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
       },
       {860, 490, 200, 100},
       {400, 200, 200, 100}},
      {"top right corner, pivot at its own top right, inset 10",
       [](UIRect& r) {
         // The pivot is the rect's own top right corner, so that corner lands 10 in from the
         // parent's: 1920 - 10 - 300 = 1610, and in the panel 900 - 10 - 300 = 590.
         r.Place({1, 0}, {-10, 10}, {300, 80}, {1, 0});
       },
       {1610, 10, 300, 80},
       {590, 60, 300, 80}},
      {"middle half of the width, full height less 20",
       [](UIRect& r) {
         // When the anchors differ, sizeDelta is added to the span between them. Width is half of
         // 1920, and height is 1080 - 20 = 1060, with the missing 20 shared as 10 above and 10
         // below.
         r.anchorMin = {0.25f, 0};
         r.anchorMax = {0.75f, 1};
         r.sizeDelta = {0, -20};
         r.anchoredPosition = {0, 0};
       },
       {480, 10, 960, 1060},
       {300, 60, 400, 380}},
  };
  GameObject* panel = MakeRect("Panel", {100, 50, 800, 400}, canvas);
  for (const Child& c : children) {
    SCOPED_TRACE(c.name);
    for (GameObject* parent : {canvas, panel}) {
      GameObject* o = GameObject::Create("child", &parent->transform());
      c.set(o->AddComponent<UIRect>());
      ExpectRect(o->GetComponent<UIRect>()->CanvasRect(), parent == canvas ? c.inCanvas : c.inPanel);
      GameObject::DestroyImmediate(o);
    }
  }
}

TEST_F(UILayout, ObjectsWithoutARectCoverTheirParentAndScaleWorksAboutThePivot) {
  GameObject* panel = MakeRect("Panel", {100, 50, 800, 400}, canvas);
  GameObject* plain = GameObject::Create("Group", &panel->transform());
  GameObject* child = GameObject::Create("Child", &plain->transform());
  child->AddComponent<UIRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  // The group has no UIRect and takes over the panel's rect, so the child below it is centred as
  // if it sat directly in the panel.
  ExpectRect(engine::UISystem::RectOf(*plain), {100, 50, 800, 400});
  ExpectRect(engine::UISystem::RectOf(*child), {400, 200, 200, 100});
  EXPECT_EQ(engine::UISystem::CentreOf(*child), (Vec2{500, 250}));

  panel->transform().SetLocalScale({0.5f, 0.5f, 1});  // about the panel's top-left pivot
  ExpectRect(engine::UISystem::RectOf(*panel), {100, 50, 400, 200});
  // The child's offset from the panel's corner shrinks along with its size: 300, 150 becomes 150,
  // 75, which puts it at 250, 125.
  ExpectRect(engine::UISystem::RectOf(*child), {250, 125, 100, 50});
  child->transform().SetLocalScale({2, 2, 1});  // about its own centre: back to full size
  // The centre stays at 300, 150 while the size doubles to 200 x 100, so the corner moves to 200,
  // 100.
  ExpectRect(engine::UISystem::RectOf(*child), {200, 100, 200, 100});
}
