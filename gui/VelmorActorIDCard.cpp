/*
 * Gives an actor a floating card: a render surface whose texture is shown by an image overlay
 * placed above the actor in the in-game interface. Create builds the card hidden and marked for
 * update, Show and Hide switch the overlay, and UpdateAll visits the marked cards of the current
 * level's actors. A class-wide list of raw pointers lets HideAllOverlays reach the cards without
 * going through the actors.
 */
#include "gui/VelmorActorIDCard.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/world/VelmorLevel.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/VelmorGUIImageOverlay.h"
#include "gui/VelmorInterface.h"

namespace {

constexpr int kSurfaceWidth = 512, kSurfaceHeight = 256;

velmor::ClassStateReset g_reset("VelmorActorIDCard", velmor::StateLayer::Gui,
                                [] { VelmorActorIDCard::All().clear(); });

}  // namespace

std::list<VelmorActorIDCard*>& VelmorActorIDCard::All() {
  static std::list<VelmorActorIDCard*> cards;
  return cards;
}

VelmorActorIDCard::~VelmorActorIDCard() {
  All().remove(this);
}

std::shared_ptr<VelmorActorIDCard> VelmorActorIDCard::Create(VelmorActor& actor) {
  auto card = std::make_shared<VelmorActorIDCard>();
  // The list does not own the card. Entering it before the engine check means it can hold cards
  // with no surface or overlay, hence the null checks in the other methods.
  All().push_back(card.get());
  card->NeedsUpdating = 1;
  // Without a started 3D engine (no scene, no textures) the card has nothing to show.
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->TVScene || !engine->TVTextureFactory) return card;
  card->RenderSurface = engine->CreateAlphaRenderSurface(kSurfaceWidth, kSurfaceHeight, 0);
  if (card->RenderSurface) {
    card->RenderSurface->SetBackgroundColor(FromRGBA(0.0f, 0.0f, 0.0f, 0.5f));
    card->Texture = std::make_shared<VelmorTexture>();
    card->Texture->TVTextureHandle = card->RenderSurface->GetTexture();
  }
  std::shared_ptr<VelmorInterface> interface =
      VelmorInterface::FindByName(VelmorIndicator3D::InGameInterfaceName);
  if (!interface) interface = VelmorInterface::create(VelmorIndicator3D::InGameInterfaceName);
  // The overlay is half the surface size each way, 256 by 128 for a surface of 512 by 256. Texture
  // is still null here if the surface could not be made.
  card->Overlay = interface->AddImageOverlay(card->Texture, nullptr, 0, 0, kSurfaceWidth / 2,
                                             kSurfaceHeight / 2, nullptr);
  if (card->Overlay) {
    card->SetPositionToActor(actor);
    card->Overlay->Hide();
    card->Overlay->Filtered = 1;
    card->Overlay->Absolute = 1;
  }
  return card;
}

int VelmorActorIDCard::Destroy() {
  if (RenderSurface) RenderSurface->Destroy();
  RenderSurface.reset();
  // The texture is the surface's own: it went with the surface.
  Texture.reset();
  if (Overlay) Overlay->Destroy();
  Overlay.reset();
  // The destructor removes the card once more, which does nothing when it is already gone from the
  // list.
  All().remove(this);
  return 0;
}

int VelmorActorIDCard::Show() {
  if (VelmorGameSettings::AreIDCardsEnabled() == 1 && Overlay) Overlay->Show();
  return 0;
}

// With the setting off, the overlay stays as it is; HideAllOverlays hides it whatever the setting
// says.
int VelmorActorIDCard::Hide() {
  if (VelmorGameSettings::AreIDCardsEnabled() == 1 && Overlay) Overlay->Hide();
  return 0;
}

int VelmorActorIDCard::MarkForUpdate() {
  NeedsUpdating = 1;
  return 0;
}

int VelmorActorIDCard::SetPositionToActor(const VelmorActor& actor) {
  if (Overlay) Overlay->Set3DPosition(actor.XPos, actor.YPos + HeightAboveActor, actor.ZPos);
  return 0;
}

int VelmorActorIDCard::Update(VelmorActor& /*actor*/) {
  // Drawing the portrait, name and points into the surface comes with the HUD's game screens;
  // the surface shows its half-transparent background until then.
  NeedsUpdating = 0;
  return 0;
}

int VelmorActorIDCard::UpdateAll() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    // The cast gives null for level objects that are not actors, and an actor may have no card.
    // Update clears the mark, so a card is visited once per MarkForUpdate.
    if (actor && actor->IDCard && actor->IDCard->NeedsUpdating == 1) actor->IDCard->Update(*actor);
  }
  return 0;
}

int VelmorActorIDCard::HideAllOverlays() {
  if (!VelmorGame::CurrentLevel) return 0;
  for (VelmorActorIDCard* card : All()) {
    if (card->Overlay) card->Overlay->Hide();
  }
  return 0;
}
