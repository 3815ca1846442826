/*
 * Draws a radar picture of the soldiers around one actor into an off-screen surface, which the
 * rest of the interface reads as a texture. A request only raises a flag; the next Update consumes
 * it and has UpdateSurface open the surface, plot the blips and close it again. All of it shares
 * one state object, filled by Init and emptied by Shutdown or the class reset.
 */
#include "game/interface/VelmorUnitScanner.h"

#include <memory>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/ReadoutSurface.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

constexpr const char* kFriendlyBlipFile = "Textures/Latest/FriendlyBlip.png";
constexpr const char* kEnemyBlipFile = "Textures/Latest/EnemyBlip.png";
// 64: both the middle of the surface and the number of pixels that Radius spans.
constexpr float kCentre = VelmorUnitScanner::SurfaceSize / 2.0f;
constexpr int kUntinted = -1;

// The texture only wraps the surface's handle, while the two blips are loaded textures of their
// own. That is why they are released differently.
struct ScannerState {
  std::shared_ptr<CTVRenderSurface> surface;
  std::shared_ptr<VelmorTexture> texture;
  std::shared_ptr<VelmorTexture> friendlyBlip;
  std::shared_ptr<VelmorTexture> enemyBlip;
  int redraw = 0;
};

// Built on first use, so it is there for any caller whatever the order in which static objects
// start.
ScannerState& State() {
  static ScannerState state;
  return state;
}

velmor::ClassStateReset g_reset("VelmorUnitScanner", velmor::StateLayer::Screens,
                                [] { State() = ScannerState(); });

// Works on the caller's own pointer and leaves it empty, so a second call does nothing.
void Release(std::shared_ptr<VelmorTexture>& texture) {
  if (texture) texture->Destroy(1, 0);
  texture.reset();
}

}  // namespace

int VelmorUnitScanner::Init() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->TVScene) return 0;
  ScannerState& s = State();
  s.surface = engine->CreateAlphaRenderSurface(SurfaceSize, SurfaceSize, 0);
  if (s.surface) {
    s.surface->SetBackgroundColor(engine->IntFromRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    s.texture = std::make_shared<VelmorTexture>();
    s.texture->TVTextureHandle = s.surface->GetTexture();
  }
  s.friendlyBlip = engine->LoadTextureWithAlphaChannel(kFriendlyBlipFile, kFriendlyBlipFile);
  s.enemyBlip = engine->LoadTextureWithAlphaChannel(kEnemyBlipFile, kEnemyBlipFile);
  return 0;
}

int VelmorUnitScanner::Shutdown() {
  ScannerState& s = State();
  if (s.surface) s.surface->Destroy();
  s.surface.reset();
  // The texture is the surface's own: it went with the surface.
  s.texture.reset();
  Release(s.friendlyBlip);
  Release(s.enemyBlip);
  return 0;
}

int VelmorUnitScanner::SetCameraAngle(float angle) {
  return VelmorHUD::SetScannerAngle(angle);
}

int VelmorUnitScanner::Update() {
  ScannerState& s = State();
  // However many requests came since the last step, they cost one drawing.
  if (s.redraw == 1) {
    if (const std::shared_ptr<VelmorActor> actor = VelmorGame::SelectedActor()) {
      UpdateSurface(*actor);
    }
  }
  s.redraw = 0;
  return 0;
}

// Draws whether or not the flag is up, and clears it so that a pending request does not draw the
// same picture again.
int VelmorUnitScanner::UpdateSurface(VelmorActor& actor) {
  ScannerState& s = State();
  if (velmor::screens::BeginReadout(s.surface)) {
    PlotUnits(actor);
    velmor::screens::EndReadout(s.surface, true);
    // The HUD's surface holds the last picture it drew of the scanner.
    velmor::gui::Redraw();
  }
  s.redraw = 0;
  return 0;
}

// Draws into whatever readout is open, so it belongs between BeginReadout and EndReadout.
int VelmorUnitScanner::PlotUnits(VelmorActor& centre) {
  CTVScreen2DImmediate* drawer = velmor::screens::ReadoutDrawer();
  // The soldiers around the centre: those of its own level.
  const std::shared_ptr<VelmorLevel> level = centre.LevelOrCurrent();
  if (!drawer || !level) return 0;
  const ScannerState& s = State();
  for (const auto& [name, object] : level->ObjectList) {
    const auto* actor = dynamic_cast<const VelmorActor*>(object.get());
    // A soldier exactly 50 units away is left out. The centre itself, if listed, is at distance 0
    // and gets a friendly blip, its team being its own.
    if (!actor || actor->Enabled == 0 || !(centre.GetDistanceToActor(*actor) < Radius)) continue;
    // World x runs right to left on the scanner, world z downwards.
    const float sx = kCentre - (actor->XPos - centre.XPos) / Radius * kCentre;
    const float sy = kCentre + (actor->ZPos - centre.ZPos) / Radius * kCentre;
    const std::shared_ptr<VelmorTexture>& blip =
        actor->Team == centre.Team ? s.friendlyBlip : s.enemyBlip;
    // The blip's corners lie 4 pixels before and 3 after the point: for (32, 96), from (28, 92) to
    // (35, 99). A blip that failed to load passes handle 0.
    drawer->Draw_Texture(blip ? blip->TVTextureHandle : 0, sx - 4.0f, sy - 4.0f, sx + 3.0f,
                         sy + 3.0f, kUntinted, kUntinted, kUntinted, kUntinted, 0.0f, 0.0f, 1.0f,
                         1.0f);
  }
  return 0;
}

int VelmorUnitScanner::MarkForRedraw() {
  State().redraw = 1;
  return 0;
}

int VelmorUnitScanner::NeedsRedraw() {
  return State().redraw;
}

std::shared_ptr<VelmorTexture> VelmorUnitScanner::Texture() {
  return State().texture;
}

std::shared_ptr<CTVRenderSurface> VelmorUnitScanner::Surface() {
  return State().surface;
}
