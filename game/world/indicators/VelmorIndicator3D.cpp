#include "game/world/indicators/VelmorIndicator3D.h"

#include <unordered_map>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/world/entities/VelmorEntity.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"

namespace {

velmor::ClassStateReset g_reset("VelmorIndicator3D", velmor::StateLayer::Game,
                                [] { VelmorIndicator3D::DestroyAll(); });

// How far above the object's position the text floats.
constexpr float kHeightAbove = 2.5f;

// The list walks the indicators in order; the owners keep them alive while they are in it. The
// owners are declared last so that at exit they go first, unlinking from a list that still exists.
struct Registry {
  VelmorIndicator3D::List list;
  std::unordered_map<const VelmorIndicator3D*, std::shared_ptr<VelmorIndicator3D>> owners;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

VelmorIndicator3D::~VelmorIndicator3D() = default;

VelmorIndicator3D::List& VelmorIndicator3D::All() {
  return TheRegistry().list;
}

std::shared_ptr<VelmorIndicator3D> VelmorIndicator3D::CreateForActor(
    const std::shared_ptr<VelmorActor>& actor, const std::string& text, int colour) {
  if (!actor) return nullptr;
  return CreateFor(*actor, text, colour);
}

std::shared_ptr<VelmorIndicator3D> VelmorIndicator3D::CreateForEntity(
    const std::shared_ptr<VelmorEntity>& entity, const std::string& text, int colour) {
  if (!entity) return nullptr;
  return CreateFor(*entity, text, colour);
}

std::shared_ptr<VelmorIndicator3D> VelmorIndicator3D::CreateFor(VelmorBaseObject& object,
                                                                const std::string& text,
                                                                int colour) {
  auto indicator = std::make_shared<VelmorIndicator3D>();
  TheRegistry().owners.emplace(indicator.get(), indicator);
  All().PushFront(indicator->Link);

  // The game makes its in-game interface with the standard interfaces; one is made here when it
  // does not exist yet, so that an indicator never goes without its overlay.
  std::shared_ptr<VelmorInterface> interface = VelmorInterface::FindByName(InGameInterfaceName);
  if (!interface) interface = VelmorInterface::create(InGameInterfaceName);
  indicator->Overlay = interface->AddTextOverlay(text, 0, 0, nullptr, 1);

  float x = 0.0f, y = 0.0f, z = 0.0f;
  object.GetGlobalPosition(x, y, z);
  VelmorGUITextOverlay& overlay = *indicator->Overlay;
  overlay.Set3DPosition(x, y + kHeightAbove, z);
  overlay.SetHAlignStyle(VelmorGUITextOverlay::STYLE_TEXTALIGN_CENTER);
  overlay.SetVAlignStyle(VelmorGUITextOverlay::STYLE_TEXTALIGN_MIDDLE);
  overlay.SetColorChoice(colour);
  overlay.Update();
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) engine->TellGUIToRedraw();

  indicator->Duration = 1.0f;
  indicator->Time = 0.0f;
  indicator->Velocity = {0.0f, 0.0f, 0.0f};
  return indicator;
}

int VelmorIndicator3D::SetDuration(float seconds) {
  if (seconds >= 0.0f) {
    Duration = seconds;
    Permanent = 0;
  } else {
    Permanent = 1;
  }
  return 0;
}

int VelmorIndicator3D::Destroy() {
  if (Overlay) {
    Overlay->Destroy();
    Overlay.reset();
  }
  Link.Unlink();
  // Dropping the list's reference may release this object: nothing may touch it afterwards.
  auto owner = TheRegistry().owners.extract(this);
  return 0;
}

int VelmorIndicator3D::UpdateAll(float dt) {
  All().ForEach([dt](VelmorIndicator3D& indicator) {
    indicator.Time += dt;
    if (indicator.Time <= indicator.Duration) {
      if (indicator.Moving == 1 && indicator.Overlay) {
        VelmorGUITextOverlay& overlay = *indicator.Overlay;
        overlay.Set3DPosition(overlay.TargetX + indicator.Velocity.x,
                              overlay.TargetY + indicator.Velocity.y,
                              overlay.TargetZ + indicator.Velocity.z);
      }
    } else if (indicator.Permanent == 0) {
      indicator.Destroy();
    }
  });
  return 0;
}

int VelmorIndicator3D::DestroyAll() {
  All().ForEach([](VelmorIndicator3D& indicator) { indicator.Destroy(); });
  return 0;
}
