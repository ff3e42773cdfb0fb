#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/SpriteMask.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;
using uitest::ExpectRect;

namespace {

class UiLayoutTest : public uitest::UiTest {
protected:
  // Builds the list afresh and returns a pointer into it, or null when no element has the name.
  // The pointer is good only while the list keeps its storage, so a test holding several of them
  // must not change the tree between the calls. With duplicate names the first in the list wins.
  const UiElement* Find(const char* name) {
    for (const UiElement& e : UiLayout::Get().Build())
      if (e.object->Name() == name) return &e;
    return nullptr;
  }
};

TEST(ImageTest, FillAmountIsClampedAndCutsTheRectangle) {
  struct Case {
    float set, expected;
  };
  const Case cases[] = {{0.25f, 0.25f}, {-1, 0}, {1.5f, 1}, {0, 0}, {1, 1}, {std::nanf(""), 0}};
  Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.FillAmount(), c.expected) << c.set;
  }
  const Rect full{10, 20, 200, 100};
  image.SetFillAmount(0.25f);
  EXPECT_EQ(image.FilledRect(full), full);  // no fill method
  image.SetFillMethod(FillMethod::Horizontal);
  ExpectRect(image.FilledRect(full), {10, 20, 50, 100});
  image.SetFillOrigin(Image::OriginRight);
  ExpectRect(image.FilledRect(full), {160, 20, 50, 100});
  image.SetFillMethod(FillMethod::Vertical);
  image.SetFillOrigin(Image::OriginTop);
  ExpectRect(image.FilledRect(full), {10, 95, 200, 25});
}

TEST_F(UiLayoutTest, ElementsCarryAlphaProductClipAndDrawOrder) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& panel = MakeRect(canvas.sceneObject(), "Panel", {100, 100, 200, 200});
  panel.AddComponent<AlphaGroup>().SetAlpha(0.5f);
  panel.AddComponent<SpriteMask>().SetShowMaskGraphic(false);
  panel.AddComponent<Image>().SetSpriteName("Circle");
  SceneObject& inner = MakeRect(panel, "Inner", {50, 50, 300, 300});
  inner.AddComponent<AlphaGroup>().SetAlpha(0.5f);
  inner.AddComponent<Image>();
  SceneObject& solo = MakeRect(inner, "Solo", {0, 0, 10, 10});
  auto& soloGroup = solo.AddComponent<AlphaGroup>();
  soloGroup.SetAlpha(0.8f);
  soloGroup.SetIgnoreParentGroups(true);
  solo.AddComponent<Image>();

  const UiElement* p = Find("Panel");
  const UiElement* i = Find("Inner");
  const UiElement* s = Find("Solo");
  ASSERT_TRUE(p && i && s);
  EXPECT_LT(p->drawOrder, i->drawOrder);
  EXPECT_LT(i->drawOrder, s->drawOrder);
  EXPECT_FLOAT_EQ(p->alpha, 0.5f);
  EXPECT_FLOAT_EQ(i->alpha, 0.25f);
  EXPECT_FLOAT_EQ(s->alpha, 0.8f);
  EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(inner), 0.25f);
  EXPECT_FALSE(p->visible);  // the mask's own graphic is hidden
  EXPECT_FALSE(p->clipped);
  EXPECT_TRUE(i->clipped);
  EXPECT_EQ(i->spriteMask, panel.GetComponent<SpriteMask>());
  ExpectRect(i->clipRect, {100, 100, 200, 200});
  ExpectRect(i->screenRect, {150, 150, 300, 300});
  // Hit tests honour the clip: the inner image is not there outside the mask.
  EXPECT_EQ(UiLayout::Get().HitTest({400, 400}), nullptr);
  const UiElement* hit = UiLayout::Get().HitTest({200, 200});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &inner);
}

TEST_F(UiLayoutTest, AHitTestOnItsOwnFindsWhatTheDrawOrderedListFinds) {
  // Overlapping images over three canvases (sorting orders, a nested canvas with its own
  // order, one that keeps its parent's), a mask, a group that lets rays through, an image that
  // takes none. (The mask image itself is never on top: its child covers it, clipped to it.)
  Canvas& back = MakeCanvas("Back", 0);
  Canvas& front = MakeCanvas("Front", 5);
  Canvas& middle = MakeCanvas("Middle", 2);
  MakeImage(back, "BackFull", {0, 0, 540, 1170});
  MakeImage(back, "BackPatch", {100, 100, 200, 200});
  MakeImage(middle, "MiddleA", {150, 150, 200, 200});
  SceneObject& nested = MakeRect(middle.sceneObject(), "Nested", {0, 0, 540, 1170});
  auto& nestedCanvas = nested.AddComponent<Canvas>();
  nestedCanvas.SetOverrideSorting(true);
  nestedCanvas.SetSortingOrder(9);
  MakeImage(nested, "NestedTop", {250, 250, 100, 100});
  SceneObject& plain = MakeRect(middle.sceneObject(), "Plain", {0, 0, 540, 1170});
  plain.AddComponent<Canvas>();
  MakeImage(plain, "PlainImage", {200, 600, 100, 100});
  SceneObject& masked = MakeRect(front.sceneObject(), "Masked", {300, 300, 100, 100});
  masked.AddComponent<SpriteMask>();
  masked.AddComponent<Image>();
  MakeImage(masked, "Clipped", {-50, -50, 300, 300});
  SceneObject& passing = MakeRect(front.sceneObject(), "Passing", {0, 500, 540, 100});
  passing.AddComponent<AlphaGroup>().SetBlocksRaycasts(false);
  MakeImage(passing, "PassingImage", {0, 0, 540, 100});
  MakeImage(front, "NoRays", {0, 700, 540, 100}).SetRaycastTarget(false);
  Step();

  UiLayout& layout = UiLayout::Get();
  std::set<std::string> tops;
  for (float x = 5; x < 540; x += 35)
    for (float y = 5; y < 1170; y += 45) {
      layout.Build();
      const UiElement* drawn = layout.HitTest({x, y});
      const SceneObject* expected = drawn ? drawn->object : nullptr;
      const UiElement* alone = layout.HitTestNow({x, y});
      EXPECT_EQ(alone ? alone->object : nullptr, expected) << x << ", " << y;
      if (expected) tops.insert(expected->Name());
    }
  EXPECT_EQ(tops, (std::set<std::string>{"BackFull", "BackPatch", "MiddleA", "NestedTop", "PlainImage",
                                         "Clipped"}));
}

TEST_F(UiLayoutTest, TheFrameLayoutLeavesEveryRectangleWhereTheFullLayoutPutsIt) {
  // A stretched panel holding a stack whose rows it sizes, under a canvas whose size follows the
  // screen, and a world-space canvas with a child.
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& panel = canvas.sceneObject().CreateChild("Panel");
  auto& panelRect = panel.AddComponent<UiRect>();
  panelRect.SetAnchors({0, 0}, {1, 1});
  panelRect.SetSizeDelta({-40, -100});
  auto& stack = panel.AddComponent<VerticalLayoutGroup>();
  stack.SetSpacing(10);
  stack.SetChildControlWidth(true);
  stack.SetChildControlHeight(true);
  std::vector<SceneObject*> objects{&panel};
  for (int k = 0; k < 3; ++k) objects.push_back(&MakeRect(panel, "Row", {0, 0, 50, 50}));
  SceneObject& corner = objects.back()->CreateChild("Corner");
  auto& cornerRect = corner.AddComponent<UiRect>();
  cornerRect.SetAnchors({1, 1}, {1, 1});
  cornerRect.SetSizeDelta({8, 8});
  objects.push_back(&corner);
  SceneObject& world = Create("World");
  world.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::World);
  world.AddComponent<UiRect>().SetSizeDelta({4, 2});
  SceneObject& label = world.CreateChild("Label");
  auto& labelRect = label.AddComponent<UiRect>();
  labelRect.SetAnchors({0, 1}, {0, 1});
  objects.push_back(&label);
  Step();

  struct Pose {
    Vec3 position;
    Vec2 size;
    bool operator==(const Pose&) const = default;
  };
  const auto poses = [&] {
    std::vector<Pose> out;
    for (SceneObject* o : objects)
      out.push_back({o->transform().LocalPosition(), o->GetComponent<UiRect>()->SizeDelta()});
    return out;
  };
  UiLayout& layout = UiLayout::Get();
  Input::SetScreenSize({720, 1560});
  world.GetComponent<UiRect>()->SetSizeDelta({6, 3});
  const auto before = poses();
  layout.Arrange();
  const auto arranged = poses();
  EXPECT_NE(arranged, before) << "the screen and the world canvas changed: the rectangles move";
  layout.Build();
  EXPECT_EQ(poses(), arranged);
}

TEST_F(UiLayoutTest, AHitTestAfterQuietFramesSeesEveryKindOfChange) {
  // A front image over a back one on one canvas, another canvas below both, a world canvas.
  // After hit tests on quiet frames each change below must reach the next hit test as a fresh
  // list would see it (a change that is missed answers from the old list: the front image).
  struct Scene {
    Canvas* top;
    Canvas* below;
    SceneObject* holder;  // the front image's parent, with a disabled mask
    SceneObject* front;
    SceneObject* back;
  };
  struct Case {
    const char* change;
    void (*apply)(Scene&);
    const char* hit;
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}, "Front"},
      {"the front's rays off", [](Scene& s) { s.front->GetComponent<Image>()->SetRaycastTarget(false); }, "Back"},
      {"the front's image disabled", [](Scene& s) { s.front->GetComponent<Image>()->SetEnabled(false); }, "Back"},
      {"the front's image destroyed", [](Scene& s) { Destroy(s.front->GetComponent<Image>()); }, "Back"},
      {"the front hidden", [](Scene& s) { s.front->SetActive(false); }, "Back"},
      {"the front destroyed", [](Scene& s) { Destroy(s.front); }, "Back"},
      {"the front moved", [](Scene& s) { s.front->transform().SetLocalPosition({300, 500, 0}); }, "Back"},
      {"the front scaled down", [](Scene& s) { s.front->transform().SetLocalScale({0.2f, 0.2f, 1}); }, "Back"},
      {"the front made smaller", [](Scene& s) { s.front->GetComponent<UiRect>()->SetSizeDelta({20, 20}); }, "Back"},
      {"the front's group lets rays through",
       [](Scene& s) { s.front->GetComponent<AlphaGroup>()->SetBlocksRaycasts(false); }, "Back"},
      {"the front behind the back", [](Scene& s) { s.holder->SetSiblingIndex(0); }, "Back"},
      {"the holder's mask enabled", [](Scene& s) { s.holder->GetComponent<RectMask>()->SetEnabled(true); }, "Back"},
      {"the back's canvas sorting on its own",
       [](Scene& s) {
         auto* nested = s.back->GetComponent<Canvas>();
         nested->SetOverrideSorting(true);
         nested->SetSortingOrder(4);
       },
       "Back"},
      {"the lower canvas raised", [](Scene& s) { s.below->SetSortingOrder(3); }, "Other"},
      {"the canvas scaled", [](Scene& s) { s.top->GetComponent<CanvasScaler>()->SetScaleFactor(2); }, "Edge"},
      {"the screen made narrower", [](Scene&) { Input::SetScreenSize({400, 1170}); }, "Edge"},
  };

  UiLayout& layout = UiLayout::Get();
  const Vec2 point{150, 150};
  for (const Case& c : cases) {
    Input::SetScreenSize({540, 1170});
    Scene s{};
    s.top = &MakeCanvas("Top", 1);
    s.below = &MakeCanvas("Below", 0);
    MakeImage(*s.below, "Other", {0, 0, 540, 1170});
    s.back = &MakeImage(*s.top, "Back", {0, 0, 300, 300}).sceneObject();
    s.back->AddComponent<Canvas>();
    s.holder = &MakeRect(s.top->sceneObject(), "Holder", {0, 0, 140, 140});
    s.holder->AddComponent<RectMask>().SetEnabled(false);
    s.front = &MakeImage(*s.holder, "Front", {100, 100, 100, 100}).sceneObject();
    s.front->AddComponent<AlphaGroup>();
    SceneObject& world = Create("World");
    world.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::World);
    world.AddComponent<UiRect>();
    MakeImage(world, "Label", {0, 0, 1, 1}).SetRaycastTarget(false);
    // On top, anchored to the right edge: it reaches the point when the screen narrows.
    auto& edge = *MakeRect(s.top->sceneObject(), "Edge", {0, 0, 300, 300}).GetComponent<UiRect>();
    edge.SetAnchors({1, 0}, {1, 0});
    edge.SetPivot({1, 0});
    edge.SetAnchoredPosition({0, 0});
    edge.sceneObject().AddComponent<Image>();

    const auto hitNow = [&] {
      const UiElement* e = layout.HitTestNow(point);
      return e ? e->object->Name() : std::string("none");
    };
    Step();
    ASSERT_EQ(hitNow(), "Front");
    Step();
    ASSERT_EQ(hitNow(), "Front");
    c.apply(s);
    const std::string now = hitNow();
    layout.Build();
    const UiElement* fresh = layout.HitTest(point);
    EXPECT_EQ(now, fresh ? fresh->object->Name() : std::string("none")) << c.change;
    EXPECT_EQ(now, c.hit) << c.change;
    for (SceneObject* root : {&s.top->sceneObject(), &s.below->sceneObject(), &world}) Destroy(root);
    Step();
  }
}

TEST_F(UiLayoutTest, AHitTestAskedAgainAtItsPointSeesEveryChangeInBetween) {
  // A front image in a plain holder over a back image, and a picture without rays drifting over
  // both. Hit tests at one point on quiet frames answer from the last answer; each change below
  // must reach the next one as a fresh list sees it: the element hit, its alpha and whether it
  // is interactable.
  struct Scene {
    SceneObject* holder;
    Image* front;
    AlphaGroup* frontGroup;
    Image* drifting;
  };
  struct Case {
    const char* change;
    void (*apply)(Scene&);
    const char* hit;
    float alpha;
    bool interactable;
  };
  const Case cases[] = {
      {"nothing", [](Scene&) {}, "Front", 1, true},
      {"the picture without rays moved again",
       [](Scene& s) { s.drifting->transform().SetLocalPosition({-180, -495, 0}); }, "Front", 1, true},
      {"the picture without rays given rays", [](Scene& s) { s.drifting->SetRaycastTarget(true); }, "Drifting", 1, true},
      {"the front moved away", [](Scene& s) { s.front->transform().SetLocalPosition({300, 500, 0}); }, "Back", 1, true},
      {"the holder moved away", [](Scene& s) { s.holder->transform().SetLocalPosition({300, 500, 0}); }, "Back", 1, true},
      {"the holder scaled down", [](Scene& s) { s.holder->transform().SetLocalScale({0.1f, 0.1f, 1}); }, "Back", 1, true},
      {"the holder turned", [](Scene& s) { s.holder->transform().SetLocalRotation(math::Euler({0, 0, 90})); },
       "Back", 1, true},
      {"the front's image disabled", [](Scene& s) { s.front->SetEnabled(false); }, "Back", 1, true},
      {"the front's image enabled again",
       [](Scene& s) {
         s.front->SetEnabled(false);
         UiLayout::Get().HitTestNow({150, 150});
         s.front->SetEnabled(true);
       },
       "Front", 1, true},
      {"the front deactivated", [](Scene& s) { s.front->sceneObject().SetActive(false); }, "Back", 1, true},
      {"the front's rays off", [](Scene& s) { s.front->SetRaycastTarget(false); }, "Back", 1, true},
      {"the front's group lets rays through", [](Scene& s) { s.frontGroup->SetBlocksRaycasts(false); }, "Back", 1, true},
      {"the front's group half transparent", [](Scene& s) { s.frontGroup->SetAlpha(0.5f); }, "Front", 0.5f, true},
      {"the front's group not interactable", [](Scene& s) { s.frontGroup->SetInteractable(false); }, "Front", 1, false},
      {"the front's group disabled after it stopped interaction",
       [](Scene& s) {
         s.frontGroup->SetInteractable(false);
         UiLayout::Get().HitTestNow({150, 150});
         s.frontGroup->SetEnabled(false);
       },
       "Front", 1, true},
  };

  UiLayout& layout = UiLayout::Get();
  const Vec2 point{150, 150};
  for (const Case& c : cases) {
    Canvas& top = MakeCanvas("Top");
    Scene s{};
    MakeImage(top, "Back", {0, 0, 300, 300});
    s.holder = &MakeRect(top.sceneObject(), "Holder", {50, 50, 200, 200});
    s.front = &MakeImage(*s.holder, "Front", {50, 50, 100, 100});
    s.frontGroup = &s.front->sceneObject().AddComponent<AlphaGroup>();
    s.drifting = &MakeImage(top, "Drifting", {0, 0, 300, 300});
    s.drifting->SetRaycastTarget(false);
    const auto hitNow = [&] {
      const UiElement* e = layout.HitTestNow(point);
      return e ? e->object->Name() : std::string("none");
    };
    for (int frame = 0; frame < 3; ++frame) {
      // A flying picture, moved every frame; local positions are from the canvas's centre.
      s.drifting->transform().SetLocalPosition({-270.0f + float(frame), -585, 0});
      Step();
      ASSERT_EQ(hitNow(), "Front") << c.change;
      ASSERT_EQ(hitNow(), "Front") << c.change;
    }
    c.apply(s);
    const UiElement* now = layout.HitTestNow(point);
    const std::string name = now ? now->object->Name() : std::string("none");
    const float alpha = now ? now->alpha : -1;
    const bool interactable = now && now->interactable;
    EXPECT_EQ(name, c.hit) << c.change;
    EXPECT_FLOAT_EQ(alpha, c.alpha) << c.change;
    EXPECT_EQ(interactable, c.interactable) << c.change;
    layout.Build();
    const UiElement* fresh = layout.HitTest(point);
    ASSERT_NE(fresh, nullptr) << c.change;
    EXPECT_EQ(name, fresh->object->Name()) << c.change;
    EXPECT_FLOAT_EQ(alpha, fresh->alpha) << c.change;
    EXPECT_EQ(interactable, fresh->interactable) << c.change;
    Destroy(&top.sceneObject());
    Step();
  }
}

TEST_F(UiLayoutTest, RootsOfEqualOrderFollowTheirHoldersPlacesAfterQuietHitTests) {
  // Two full-screen canvases of the same sorting order, each under a plain holder: the later in
  // the hierarchy is on top. The holders lie outside the UI trees, yet moving them reorders the roots.
  SceneObject& holderA = Create("HolderA");
  SceneObject& holderB = Create("HolderB");
  for (SceneObject* holder : {&holderA, &holderB}) {
    SceneObject& canvas = holder->CreateChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UiRect>();
    // Both images cover the whole screen, so the one hit tells which root is on top.
    MakeImage(canvas, holder == &holderA ? "ImageA" : "ImageB", {0, 0, 540, 1170});
  }
  const auto hitNow = [] {
    const UiElement* e = UiLayout::Get().HitTestNow({100, 100});
    return e ? e->object->Name() : std::string("none");
  };
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    ASSERT_EQ(hitNow(), "ImageB");
  }
  // Puts B's holder before A's. Nothing inside either canvas changes, so a check that looks only
  // at the UI trees would still answer ImageB.
  holderB.SetSiblingIndex(0);
  EXPECT_EQ(hitNow(), "ImageA");
  Step();
  EXPECT_EQ(hitNow(), "ImageA");
}

TEST_F(UiLayoutTest, TheFrameLayoutFollowsEveryKindOfChangeAfterQuietFrames) {
  // A stack of rows in a stretched panel under a scaled canvas. After two quiet frames each
  // change below must reach the rectangles in the next frame, as the full layout would place
  // them (a change the frame layout fails to notice leaves them where they were).
  struct Scene {
    Canvas* canvas;
    SceneObject* panel;
    VerticalLayoutGroup* stack;
    SceneObject* plain;  // first child, without a rectangle
    SceneObject* rows[3];
    SceneObject* hidden;  // between the first and the second row
  };
  struct Case {
    const char* change;
    void (*apply)(Scene&);
    bool moves;  // else the layout puts everything back where it was
  };
  const Case cases[] = {
      {"a row's size", [](Scene& s) { s.rows[0]->GetComponent<UiRect>()->SetSizeDelta({50, 90}); }, true},
      {"the stack's spacing", [](Scene& s) { s.stack->SetSpacing(25); }, true},
      {"the stack's padding", [](Scene& s) {
         UiPadding padding = s.stack->Padding();
         padding.top = 30;
         s.stack->SetPadding(padding);
       }, true},
      {"the stack's alignment", [](Scene& s) { s.stack->SetChildAlignment(UiAlignment::LowerLeft); }, true},
      {"the stack's control of heights", [](Scene& s) { s.stack->SetChildControlHeight(true); }, true},
      {"the stack disabled and enabled",
       [](Scene& s) {
         s.stack->SetEnabled(false);
         s.stack->SetSpacing(40);
         s.stack->SetEnabled(true);
       },
       true},
      {"the screen size", [](Scene&) { Input::SetScreenSize({720, 1560}); }, true},
      {"the canvas scale", [](Scene& s) { s.canvas->GetComponent<CanvasScaler>()->SetScaleFactor(2); }, true},
      {"the panel's anchors", [](Scene& s) { s.panel->GetComponent<UiRect>()->SetAnchors({0, 0}, {1, 0.5f}); }, true},
      {"a hidden row shown", [](Scene& s) { s.hidden->SetActive(true); }, true},
      {"a row hidden", [](Scene& s) { s.rows[0]->SetActive(false); }, true},
      {"a row moved among its siblings", [](Scene& s) { s.rows[2]->SetSiblingIndex(0); }, true},
      {"a row destroyed", [](Scene& s) { Destroy(s.rows[0]); }, true},
      {"a row's rectangle destroyed", [](Scene& s) { Destroy(s.rows[0]->GetComponent<UiRect>()); }, true},
      {"a row taken out of the stack", [](Scene& s) { s.rows[0]->SetParent(&s.canvas->sceneObject(), false); }, true},
      {"a row added", [](Scene& s) { s.panel->CreateChild("New").AddComponent<UiRect>().SetSizeDelta({50, 70}); }, true},
      {"a rectangle given to a plain child", [](Scene& s) { s.plain->AddComponent<UiRect>().SetSizeDelta({50, 70}); },
       true},
      {"a row's transform moved", [](Scene& s) { s.rows[1]->transform().SetLocalPosition({7, -300, 0}); }, false},
      {"a row's transform moved, then the stack arranged at once",
       [](Scene& s) {
         s.rows[1]->transform().SetLocalPosition({7, -300, 0});
         s.stack->Arrange();
       },
       false},
  };

  UiLayout& layout = UiLayout::Get();
  for (const Case& c : cases) {
    Input::SetScreenSize({540, 1170});
    Scene s{};
    s.canvas = &MakeCanvas("Canvas");
    s.panel = &s.canvas->sceneObject().CreateChild("Panel");
    auto& panelRect = s.panel->AddComponent<UiRect>();
    panelRect.SetAnchors({0, 0}, {1, 1});
    panelRect.SetSizeDelta({-40, -100});
    s.stack = &s.panel->AddComponent<VerticalLayoutGroup>();
    s.stack->SetSpacing(10);
    s.stack->SetChildControlWidth(true);
    s.plain = &s.panel->CreateChild("Plain");
    for (int k = 0; k < 3; ++k) {
      s.rows[k] = &MakeRect(*s.panel, "Row", {0, 0, 50, 40.0f + 10 * k});
      if (k == 0) (s.hidden = &MakeRect(*s.panel, "Hidden", {0, 0, 50, 60}))->SetActive(false);
    }

    // Every child of the panel and what it holds, in sibling order.
    const auto poses = [&] {
      std::vector<std::pair<Vec3, Vec2>> out;
      for (int i = 0; i < s.panel->ChildCount(); ++i) {
        const SceneObject* o = s.panel->GetChild(i);
        const UiRect* r = o->GetComponent<UiRect>();
        out.emplace_back(o->transform().LocalPosition(), r ? r->SizeDelta() : Vec2(-1));
      }
      return out;
    };
    Step();
    Step();
    const auto before = poses();
    c.apply(s);
    Step();
    const auto stepped = poses();
    if (c.moves) EXPECT_NE(stepped, before) << c.change << ": nothing moved";
    else EXPECT_EQ(stepped, before) << c.change << ": not put back";
    layout.Build();
    EXPECT_EQ(poses(), stepped) << c.change << ": the full layout puts the rectangles elsewhere";
    Destroy(&s.canvas->sceneObject());
    Step();
  }
}

TEST_F(UiLayoutTest, TreesMovedOneAtATimeAreEachPutBackWhileTheOthersStayChecked) {
  // Three canvases, each with a row in a stack. Frame after frame one row is moved through its
  // transform (as a position tween does); the frame layout walks that tree again and must still
  // check the others: each move is put back into the stack's place by the next frame.
  struct Tree {
    Canvas* canvas;
    SceneObject* rows[2];
  };
  Tree trees[3];
  for (Tree& t : trees) {
    t.canvas = &MakeCanvas("Canvas");
    SceneObject& panel = t.canvas->sceneObject().CreateChild("Panel");
    auto& panelRect = panel.AddComponent<UiRect>();
    panelRect.SetAnchors({0, 0}, {1, 1});
    panel.AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    for (SceneObject*& row : t.rows) row = &MakeRect(panel, "Row", {0, 0, 50, 40});
  }
  Step();
  Step();
  std::vector<Vec3> placed;
  for (const Tree& t : trees)
    for (const SceneObject* row : t.rows) placed.push_back(row->transform().LocalPosition());
  const int order[] = {1, 0, 2, 2, 0, 1};
  for (int frame = 0; frame < 6; ++frame) {
    SceneObject& moved = *trees[order[frame]].rows[frame % 2];
    moved.transform().SetLocalPosition(moved.transform().LocalPosition() + Vec3(0, -300, 0));
    Step();
    size_t k = 0;
    for (const Tree& t : trees)
      for (const SceneObject* row : t.rows)
        EXPECT_EQ(row->transform().LocalPosition(), placed[k++]) << "frame " << frame << ": a move not put back";
  }
  UiLayout::Get().Build();
  size_t k = 0;
  for (const Tree& t : trees)
    for (const SceneObject* row : t.rows) EXPECT_EQ(row->transform().LocalPosition(), placed[k++]);
}

TEST_F(UiLayoutTest, PartsMovedThroughTheirTransformsKeepTheirMovesAndTheirStacksPlaces) {
  // A free badge holding a stack of rows, and a free label beside it. Moves made through the
  // transforms (several in one frame, one inside another) are walked again on their own: a free
  // object keeps its move, read back into its anchored position, and a row goes back to its
  // stack's place, as the full layout would leave them.
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& badge = MakeRect(canvas.sceneObject(), "Badge", {20, 20, 300, 400});
  SceneObject& stack = MakeRect(badge, "Stack", {0, 0, 300, 400});
  stack.AddComponent<VerticalLayoutGroup>().SetSpacing(10);
  SceneObject* rows[2];
  for (SceneObject*& row : rows) row = &MakeRect(stack, "Row", {0, 0, 50, 40});
  SceneObject& label = MakeRect(canvas.sceneObject(), "Label", {400, 20, 100, 50});
  Step();
  Step();
  const Vec3 rowPlaces[2] = {rows[0]->transform().LocalPosition(), rows[1]->transform().LocalPosition()};
  struct Move {
    SceneObject* object;
    Vec3 by;
  };
  const std::vector<std::vector<Move>> frames = {
      {{&badge, {5, 7, 0}}},
      {{&badge, {-3, 0, 0}}, {rows[1], {0, -90, 0}}},
      {{rows[0], {12, 0, 0}}, {&label, {0, 33, 0}}},
      {{&label, {1, 1, 0}}, {&badge, {0, 2, 0}}, {rows[0], {0, 5, 0}}, {rows[1], {4, 4, 0}}},
  };
  for (size_t f = 0; f < frames.size(); ++f) {
    for (const Move& m : frames[f]) m.object->transform().SetLocalPosition(m.object->transform().LocalPosition() + m.by);
    const Vec3 badgeMoved = badge.transform().LocalPosition(), labelMoved = label.transform().LocalPosition();
    Step();
    EXPECT_EQ(badge.transform().LocalPosition(), badgeMoved) << "frame " << f;
    EXPECT_EQ(label.transform().LocalPosition(), labelMoved) << "frame " << f;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(rows[k]->transform().LocalPosition(), rowPlaces[k]) << "frame " << f;
    const Vec2 badgeAnchored = badge.GetComponent<UiRect>()->AnchoredPosition();
    UiLayout::Get().Build();
    EXPECT_EQ(badge.GetComponent<UiRect>()->AnchoredPosition(), badgeAnchored) << "frame " << f;
    EXPECT_EQ(badge.transform().LocalPosition(), badgeMoved) << "frame " << f;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(rows[k]->transform().LocalPosition(), rowPlaces[k]) << "frame " << f;
  }
  // The badge's moves were read back: it sits 22 and 29 units from the canvas's corner.
  ExpectRect(badge.GetComponent<UiRect>()->ScreenRect(), {22, 29, 300, 400});
}

TEST_F(UiLayoutTest, RotationTurnsChildPositionsAndIsReportedForDrawing) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& spinner = MakeRect(canvas.sceneObject(), "Spinner", {100, 100, 0, 0});
  // A quarter turn counterclockwise about the spinner's pivot takes the offset (10, 0) to (0, 10).
  // The tick has no rotation of its own, so the 90 degrees in its element come from its parent.
  spinner.transform().SetLocalEulerAngles({0, 0, 90});
  MakeImage(spinner, "Tick", {10, 0, 4, 4});
  const UiElement* tick = Find("Tick");
  ASSERT_TRUE(tick);
  EXPECT_NEAR(tick->rotation, 90, 1e-3f);
  // The tick's pivot (its bottom-left) was 10 to the right of the spinner: now 10 above it.
  EXPECT_NEAR(tick->pivot.x, 100, 1e-3f);
  EXPECT_NEAR(tick->pivot.y, 110, 1e-3f);
}

TEST_F(UiLayoutTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& list = MakeRect(canvas.sceneObject(), "List", {0, 0, 300, 500});
  auto& layout = list.AddComponent<VerticalLayoutGroup>();
  layout.SetSpacing(10);
  layout.SetPadding({5, 15, 20, 0});
  const float heights[] = {100, 50, 80};
  UiRect* rows[3];
  for (int k = 0; k < 3; ++k)
    rows[k] = MakeRect(list, ("Row" + std::to_string(k)).c_str(), {0, 0, 60, heights[k]}).GetComponent<UiRect>();
  MakeRect(list, "Hidden", {0, 0, 60, 1000}).SetActive(false);
  rows[1]->SetPivot({0.5f, 0.5f});  // pivots do not change where a row goes
  Step();
  ExpectRect(rows[0]->ScreenRect(), {5, 380, 60, 100});
  ExpectRect(rows[1]->ScreenRect(), {5, 320, 60, 50});
  ExpectRect(rows[2]->ScreenRect(), {5, 230, 60, 80});

  // Controlled width, centred stack, without the middle row.
  layout.SetChildControlWidth(true);
  layout.SetChildAlignment(UiAlignment::MiddleCenter);
  rows[1]->sceneObject().SetActive(false);
  Step();
  // Inner area: x 5..285, y 0..480 from the top; stack 100 + 10 + 80 = 190, centred.
  ExpectRect(rows[0]->ScreenRect(), {5, 500 - 20 - 145 - 100, 280, 100});
  ExpectRect(rows[2]->ScreenRect(), {5, 500 - 20 - 145 - 190, 280, 80});

  // Controlled heights; the middle row back in its sibling place.
  layout.SetChildControlHeight(true);
  rows[1]->sceneObject().SetActive(true);
  Step();
  // Equal shares of 480 - 2 * 10: 153.33 each.
  const float share = (480.0f - 20) / 3;
  ExpectRect(rows[0]->ScreenRect(), {5, 480 - share, 280, share}, 1e-2f);
  ExpectRect(rows[2]->ScreenRect(), {5, 0, 280, share}, 1e-2f);
}

TEST_F(UiLayoutTest, SafeAreaFitterFollowsTheDeviceSafeArea) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& safe = canvas.sceneObject().CreateChild("Safe");
  auto& rect = safe.AddComponent<UiRect>();
  safe.AddComponent<SafeAreaFitter>();
  ExpectRect(rect.ScreenRect(), {0, 0, 540, 1170});
  Input::SetSafeArea({0, 60, 540, 1050});
  Step();
  EXPECT_NEAR(rect.AnchorMin().y, 60.0f / 1170, 1e-6f);
  ExpectRect(rect.ScreenRect(), {0, 60, 540, 1050}, 1e-2f);
  // After quiet frames each change of the device
  // reaches the next frame; the same safe area given again changes nothing.
  Step();
  Step();
  Input::SetSafeArea({0, 60, 540, 1050});
  Step();
  ExpectRect(rect.ScreenRect(), {0, 60, 540, 1050}, 1e-2f);
  Input::SetSafeArea({0, 100, 540, 1000});
  Step();
  ExpectRect(rect.ScreenRect(), {0, 100, 540, 1000}, 1e-2f);
  Step();
  Input::SetScreenSize({540, 1200});  // the same area on a taller screen: other fractions
  Step();
  EXPECT_NEAR(rect.AnchorMin().y, 100.0f / 1200, 1e-6f);
  ExpectRect(rect.ScreenRect(), {0, 100, 540, 1000}, 1e-2f);
}

TEST_F(UiLayoutTest, BuildingAgainAllocatesNothingNewOnceWarm) {
  Canvas& canvas = MakeCanvas("Canvas");
  for (int k = 0; k < 20; ++k) MakeImage(canvas, "Image", {float(k), 0, 10, 10});
  const auto& first = UiLayout::Get().Build();
  // Remembered before the second Build. An equal address afterwards, with all 20 elements present,
  // shows that the list's storage was reused and not allocated again.
  const UiElement* data = first.data();
  const auto& again = UiLayout::Get().Build();
  EXPECT_EQ(again.size(), 20u);
  EXPECT_EQ(again.data(), data);
}

}  // namespace
