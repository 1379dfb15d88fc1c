#include "screens/ScreenKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace Quillo::Screens::Kit {

Engine::GameObject& Place(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 anchor,
                          Engine::Vec2 offset, Engine::Vec2 size) {
  Engine::GameObject& go = scene.CreateObject(name, &parent);
  Engine::UI::RectTransform& rt = Engine::UI::RectTransform::Of(go);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(offset);
  return go;
}

Engine::GameObject& Stretch(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
  Engine::GameObject& go = scene.CreateObject(name, &parent);
  Engine::UI::RectTransform::Of(go).StretchToParent();
  return go;
}

} // namespace Quillo::Screens::Kit
