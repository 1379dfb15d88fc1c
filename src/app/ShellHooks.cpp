/*
 * Keeps one table of replaceable functions between the shell and the screens, filled with defaults
 * on first use. Current() hands out a reference to it, so a function assigned there serves every
 * later call through the table. The default loading screen functions only log and remember a flag
 * and a text, and the default dump reports that flag. WriteUIDump goes through the table, adds the
 * frame and time, and writes the result to a file.
 */
#include "app/ShellHooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Quillo::ShellHooks {
namespace {

bool g_loadingShown = false;
std::string g_loadingText;

Hooks MakeDefaults() {
  Hooks h;
  h.showLoadingScreen = [](const std::string& text) {
    g_loadingShown = true;
    g_loadingText = text;
    Engine::Log::Info("app", "loading screen shown '{}'", text);
  };
  h.hideLoadingScreen = [] {
    // A hide with no show before it logs nothing; the last text stays readable after hiding.
    if (g_loadingShown) Engine::Log::Info("app", "loading screen hidden");
    g_loadingShown = false;
  };
  h.showSplash = [](float seconds) { Engine::Log::Info("app", "splash shown (at least {} s)", seconds); };
  h.buildUIDump = DefaultUIDump;
  h.findVisibleControl = DefaultFindVisibleControl;
  // keyPressed is left unset, and calling an empty std::function throws, so callers have to test
  // it first.
  return h;
}

Hooks& Storage() {
  // Built on the first call, so even code that runs during static initialisation gets a filled
  // table.
  static Hooks hooks = MakeDefaults();
  return hooks;
}

// The control's rectangle in the game screen's pixels, origin top-left (the engine's UI measures y up).
Engine::UI::Rect TopLeftRect(Engine::Application& app, const Engine::UI::RectTransform& rt) {
  Engine::UI::Rect r = rt.WorldBounds();
  // On a screen 1000 pixels high, a control at y 100 and 50 high gets y 850, its top edge counted
  // from the top.
  r.y = static_cast<float>(app.screenHeight()) - (r.y + r.height);
  return r;
}

} // namespace

Hooks& Current() { return Storage(); }

void Reset() {
  // Assigned in place, so references already taken from Current() stay valid and see the defaults.
  Storage() = MakeDefaults();
  g_loadingShown = false;
  g_loadingText.clear();
}

bool loadingScreenShown() { return g_loadingShown; }
const std::string& loadingScreenText() { return g_loadingText; }

nlohmann::json DefaultUIDump(Engine::Application& app) {
  nlohmann::json dump;
  dump["scene"] = app.scenes().activeScene().name();
  dump["loadingScreen"] = g_loadingShown;
  dump["currentPanel"] = nullptr;
  dump["panels"] = nlohmann::json::array();
  dump["activePopup"] = nullptr;
  dump["processingPopup"] = false;
  dump["blackScreen"] = false;
  dump["focus"] = nullptr;
  nlohmann::json controls = nlohmann::json::array();
  for (Engine::Scene* scene : app.scenes().scenes()) {
    for (Engine::UI::Selectable* s : scene->FindObjectsOfType<Engine::UI::Selectable>()) {
      if (!s->enabled()) continue;
      Engine::GameObject& go = s->gameObject();
      auto* rt = go.GetComponent<Engine::UI::RectTransform>();
      if (!rt) continue;
      const Engine::UI::Rect r = TopLeftRect(app, *rt);
      nlohmann::json c;
      c["name"] = go.name();
      c["kind"] = dynamic_cast<Engine::UI::Button*>(s) ? "Button" : "Selectable";
      const auto* text = go.GetComponentInChildren<Engine::UI::Text>();
      c["text"] = text ? text->text() : std::string();
      c["rect"] = {r.x, r.y, r.width, r.height};
      c["interactable"] = s->interactable();
      controls.push_back(std::move(c));
    }
  }
  dump["controls"] = std::move(controls);
  return dump;
}

std::optional<Engine::Vec2> DefaultFindVisibleControl(Engine::Application& app, const std::string& name) {
  for (Engine::Scene* scene : app.scenes().scenes()) {
    for (Engine::UI::Selectable* s : scene->FindObjectsOfType<Engine::UI::Selectable>()) {
      if (!s->enabled() || s->gameObject().name() != name) continue;
      auto* rt = s->gameObject().GetComponent<Engine::UI::RectTransform>();
      if (!rt) continue;
      const Engine::UI::Rect r = TopLeftRect(app, *rt);
      // The first match in scene order wins when several controls share the name.
      return Engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
  }
  return std::nullopt;
}

bool WriteUIDump(Engine::Application& app, const std::string& path) {
  nlohmann::json dump = Current().buildUIDump ? Current().buildUIDump(app) : DefaultUIDump(app);
  // Added after the hook has run, so a replacement need not supply them and cannot override them.
  dump["frame"] = app.time().frameCount();
  dump["time"] = app.time().time();
  std::string error;
  if (!Engine::Files::WriteAtomically(path, dump.dump(2) + "\n", &error)) {
    Engine::Log::Error("app", "UI dump not written to {}: {}", path, error);
    return false;
  }
  Engine::Log::Info("app", "UI dump written to {}", path);
  return true;
}

} // namespace Quillo::ShellHooks
