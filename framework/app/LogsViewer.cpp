/*
 * Builds the log overlay's object tree in code and switches its panel on and off. Build creates
 * the canvas, safe area, panel, line holder, filter buttons and corner button, hands the Logs
 * component what it needs, and wires the clicks to Filter::Toggle and LogsViewer::Toggle. No
 * separate open flag is kept: Toggle chooses Open or Close from the panel's own active state.
 */
#include "framework/app/LogsViewer.h"

#include <memory>
#include <string>

#include "framework/app/BuildSetting.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace framework::app {
namespace {

using platform::Vec2;

// Anchors are fractions of the parent, so {0, 0} to {1, 1} with the default zero position and size
// makes the child fill its parent.
platform::UiRect& Rect(platform::SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 position = {0, 0}, Vec2 size = {0, 0}) {
  auto& rect = parent.CreateChild(name).AddComponent<platform::UiRect>();
  rect.SetLayout(anchorMin, anchorMax, position, size);
  return rect;
}

platform::Text& Label(platform::SceneObject& parent, std::string text, float fontSize) {
  auto& rect = Rect(parent, "Label", {0, 0}, {1, 1});
  auto& label = rect.sceneObject().AddComponent<platform::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetBold(true);
  label.SetAlignment(platform::UiAlignment::MiddleCenter);
  label.SetColor({1, 1, 1, 1});
  return label;
}

// Image and Button share one object with the rect, which lets Build fetch the rect and image back
// from the returned button with GetComponent.
platform::Button& TextButton(platform::SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                             std::string text, platform::Color color) {
  auto& rect = Rect(parent, name, anchorMin, anchorMax);
  auto& image = rect.sceneObject().AddComponent<platform::Image>();
  image.SetColor(color);
  auto& button = rect.sceneObject().AddComponent<platform::Button>();
  Label(rect.sceneObject(), std::move(text), 30);
  return button;
}

}  // namespace

LogsViewer& LogsViewer::Build(platform::SceneObject& root) {
  // The root is switched off first and on again as the last step, so the fields and filters given
  // to Logs below are in place before the tree becomes active.
  root.SetActive(false);
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  canvas.SetSortingOrder(SortingOrder);
  root.AddComponent<platform::CanvasScaler>();
  root.AddComponent<platform::UiRect>();
  auto& safe = Rect(root, "SafeArea", {0, 0}, {1, 1});
  safe.sceneObject().AddComponent<platform::SafeAreaFitter>();

  auto& panelRect = Rect(safe.sceneObject(), "Panel", {0, 0}, {1, 1});
  platform::SceneObject& panel = panelRect.sceneObject();
  panel.AddComponent<platform::Image>().SetColor({0, 0, 0, 0.85f});

  auto& holderRect = Rect(panel, "Lines", {0, 0}, {1, 1});
  holderRect.SetOffsetMin({16, 16});
  // The buttons reach from 110 to 180 units below the panel's top, and each count sits around 30
  // units under its button, so an inset of 250 clears both.
  holderRect.SetOffsetMax({-16, -250});  // below the filters and their counts
  holderRect.sceneObject().AddComponent<platform::RectMask>();
  auto& layout = holderRect.sceneObject().AddComponent<platform::VerticalLayoutGroup>();
  layout.SetSpacing(4);
  layout.SetChildControlWidth(true);

  auto& logs = root.AddComponent<Logs>();
  logs.panel = &panel;
  logs.holder = &holderRect.sceneObject();
  logs.severity = platform::LogType::Exception;
  logs.size = 26;
  logs.trace = false;
  logs.activeColor = {0.25f, 0.45f, 0.8f, 1};
  logs.inactiveColor = {0.3f, 0.3f, 0.3f, 1};
  const std::pair<platform::LogType, const char*> kinds[] = {
      {platform::LogType::Error, "Errors"}, {platform::LogType::Warning, "Warnings"}, {platform::LogType::Log, "Logs"}};
  for (int i = 0; i < 3; ++i) {
    // The columns are 0.19 wide on a 0.2 step: 0.14 to 0.33, 0.34 to 0.53 and 0.54 to 0.73 of the
    // panel's width.
    const float x0 = 0.14f + 0.2f * static_cast<float>(i);  // right of the corner button
    platform::Button& button =
        TextButton(panel, kinds[i].second, {x0, 1}, {x0 + 0.19f, 1}, kinds[i].second, logs.activeColor);
    auto* rect = button.GetComponent<platform::UiRect>();
    // With the pivot on the top edge, the -110 below measures to the button's top. Both vertical
    // anchors are 1, so the size delta gives the full height of 70, while its 0 leaves the width
    // to the anchors.
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, -110});
    rect->SetSizeDelta({0, 70});
    auto& count = Rect(button.sceneObject(), "Count", {0, 0}, {1, 0}, {0, -30}, {0, 48});
    auto& countText = count.sceneObject().AddComponent<platform::Text>();
    countText.SetText("0");
    countText.SetFontSize(34);
    countText.SetBold(true);
    countText.SetAlignment(platform::UiAlignment::MiddleCenter);
    auto filter = std::make_unique<Filter>();
    filter->type = kinds[i].first;
    filter->active = false;  // toggled on at initialisation
    filter->text = &countText;
    filter->image = button.GetComponent<platform::Image>();
    // Moving the unique_ptr into logs.filters, or growing that vector, doesn't move the Filter
    // itself, so this pointer holds for as long as Logs keeps the filter.
    Filter* raw = filter.get();
    button.onClick.AddListener([raw] { raw->Toggle(); });
    logs.filters.push_back(std::move(filter));
  }

  auto& viewer = root.AddComponent<LogsViewer>();
  viewer._logs = &logs;
  viewer._panel = &panel;
  // The parent is the safe area rather than the panel, so closing the panel leaves this button on
  // screen.
  platform::Button& corner = TextButton(safe.sceneObject(), "LogsButton", {1, 1}, {1, 1}, "Logs", {0, 0, 0, 0.5f});
  auto* cornerRect = corner.GetComponent<platform::UiRect>();
  // The top-left corner under a game's top bar (the bar's right end holds a life bar).
  cornerRect->SetAnchors({0, 1}, {0, 1});
  cornerRect->SetPivot({0, 1});
  cornerRect->SetAnchoredPosition({8, -160});
  cornerRect->SetSizeDelta({110, 56});
  // The click handler asks the Ref each time and does nothing when the viewer is gone.
  platform::Ref<LogsViewer> self(&viewer);
  corner.onClick.AddListener([self] {
    if (LogsViewer* v = self.Get()) v->Toggle();
  });
  viewer._cornerButton = &corner.sceneObject();
  // A player's build keeps the viewer behind its key only.
  corner.sceneObject().SetActive(BuildSetting::ShowsDevelopmentAids());
  panel.SetActive(false);
  root.SetActive(true);
  return viewer;
}

// A missing panel counts as closed, and only the panel's own flag is read, not whether its parents
// are active.
bool LogsViewer::IsOpen() const {
  const platform::SceneObject* panel = _panel.Get();
  return panel && panel->ActiveSelf();
}

// The panel is activated before Logs opens, and Close runs the reverse order, so Logs does both
// steps with the panel active. Each reference is checked separately.
void LogsViewer::Open() {
  if (platform::SceneObject* panel = _panel.Get()) panel->SetActive(true);
  if (Logs* logs = _logs.Get()) logs->Open();
}

void LogsViewer::Close() {
  if (Logs* logs = _logs.Get()) logs->Close();
  if (platform::SceneObject* panel = _panel.Get()) panel->SetActive(false);
}

// This component sits on the root, not on the panel, so the key also works while the panel is
// closed.
void LogsViewer::OnUpdate() {
  if (toggleKey != platform::KeyCode::None && platform::Input::GetKeyDown(toggleKey)) Toggle();
}

void LogsViewer::Toggle() {
  if (IsOpen()) Close();
  else Open();
}

}  // namespace framework::app
