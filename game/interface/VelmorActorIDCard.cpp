/*
 * Draws soldiers' name plates into off-screen surfaces and shows them through image overlays that
 * hang above the soldiers in the world. Drawing is deferred: Create and MarkForUpdate only raise a
 * flag, and UpdateAll later redraws the flagged cards of the current level's soldiers. The
 * background texture and the text colours are shared between cards and come from Initialize, which
 * therefore has to run before the first Update. A card built without a running 3D engine stays
 * empty, so the methods test its surface and overlay before touching them.
 */
#include "game/interface/VelmorActorIDCard.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/ReadoutSurface.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUISystem.h"
#include "gui/text/qnGUIFont.h"

namespace {

constexpr int kSurfaceWidth = VelmorActorIDCard::SurfaceWidth;
constexpr int kSurfaceHeight = VelmorActorIDCard::SurfaceHeight;
constexpr const char* kBackgroundFile = "Textures/Latest/IDCard.png";
constexpr const char* kFontName = "VeraBoldFont";
constexpr float kTextScale = 2.0f;
// As a 32-bit colour, -1 has all its bits set: each channel is at 255, so the portrait keeps its
// own colours.
constexpr int kUntinted = -1;

// What every card draws with, from Initialize to Shutdown.
struct CardStyle {
  std::shared_ptr<VelmorTexture> background;
  int nameColour = 0, valueColour = 0, white = 0;
  int initialized = 0;
};

// A function-local static is built on first use, so the style exists whenever it is asked for,
// whatever the order in which other statics start up.
CardStyle& Style() {
  static CardStyle style;
  return style;
}

// The reset only forgets the cards, since the list does not own them. A card that dies later
// removes itself from the emptied list, which does nothing. The fresh style makes the next
// Initialize load again.
velmor::ClassStateReset g_reset("VelmorActorIDCard", velmor::StateLayer::Screens, [] {
  VelmorActorIDCard::All().clear();
  Style() = CardStyle();
});

// Scales channels from 0..255 to the 0..1 range handed to FromRGBA: 169 becomes about 0.66. Alpha
// is fixed at 1.
int Opaque(int r, int g, int b) {
  return FromRGBA(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                  static_cast<float>(b) / 255.0f, 1.0f);
}

// Alpha writing belongs to the GUI system: text drawn with it on would punch holes through the
// card's own alpha.
void SetAlphaWriting(bool on) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->gui) return;
  on ? engine->gui->EnableAlphaWriting() : engine->gui->DisableAlphaWriting();
}

}  // namespace

// A repeated call returns at once. Without an engine the colours are still set and the background
// stays empty, which Update draws as texture handle 0.
int VelmorActorIDCard::Initialize() {
  CardStyle& style = Style();
  if (style.initialized == 1) return 0;
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    style.background = engine->LoadTextureWithAlphaChannel(kBackgroundFile, kBackgroundFile);
  }
  style.nameColour = Opaque(169, 127, 89);
  style.valueColour = Opaque(204, 185, 168);
  style.white = Opaque(255, 255, 255);
  style.initialized = 1;
  return 0;
}

// The colours keep their values here; clearing the flag is what lets the next Initialize load the
// background again.
int VelmorActorIDCard::Shutdown() {
  CardStyle& style = Style();
  if (style.background) style.background->Destroy(1, 0);
  style.background.reset();
  style.initialized = 0;
  return 0;
}

int VelmorActorIDCard::IsInitialized() {
  return Style().initialized;
}

std::list<VelmorActorIDCard*>& VelmorActorIDCard::All() {
  static std::list<VelmorActorIDCard*> cards;
  return cards;
}

VelmorActorIDCard::~VelmorActorIDCard() {
  All().remove(this);
}

// The returned pointer is the only owner; the class list holds a bare pointer, which Destroy or
// the destructor takes out.
std::shared_ptr<VelmorActorIDCard> VelmorActorIDCard::Create(VelmorActor& actor) {
  auto card = std::make_shared<VelmorActorIDCard>();
  All().push_back(card.get());
  card->NeedsUpdating = 1;
  // Without a started 3D engine (no scene, no textures) the card has nothing to show.
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->TVScene || !engine->TVTextureFactory) return card;
  card->RenderSurface = engine->CreateAlphaRenderSurface(kSurfaceWidth, kSurfaceHeight, 0);
  if (card->RenderSurface) {
    card->RenderSurface->SetBackgroundColor(FromRGBA(0.0f, 0.0f, 0.0f, 0.5f));
    // This wrapper carries the surface's own texture handle, with no copy of the pixels, so what
    // Update draws into the surface is what the overlay's texture holds.
    card->Texture = std::make_shared<VelmorTexture>();
    card->Texture->TVTextureHandle = card->RenderSurface->GetTexture();
  }
  std::shared_ptr<VelmorInterface> interface =
      VelmorInterface::FindByName(VelmorIndicator3D::InGameInterfaceName);
  // The first card to need the in-game interface creates it; later cards find it by name.
  if (!interface) interface = VelmorInterface::create(VelmorIndicator3D::InGameInterfaceName);
  // The overlay is half the surface's size, 256 x 128, so text drawn at scale 2 comes out at about
  // its plain size.
  card->Overlay = interface->AddImageOverlay(card->Texture, nullptr, 0, 0, kSurfaceWidth / 2,
                                             kSurfaceHeight / 2, nullptr);
  if (card->Overlay) {
    card->SetPositionToActor(actor);
    card->Overlay->Hide();
    card->Overlay->Filtered = 1;
    card->Overlay->Absolute = 1;
    // The plate floats above the soldier, standing on the point over his head: centred there, its
    // lower half covered him (and the aim caption at his middle) whenever he was drawn smaller
    // than the card.
    card->Overlay->RestsOnPoint = 1;
  }
  return card;
}

// Pointers are tested and then reset, so a second call does nothing. It must not be called from a
// loop over All(), because it erases this card's entry from that list.
int VelmorActorIDCard::Destroy() {
  if (RenderSurface) RenderSurface->Destroy();
  RenderSurface.reset();
  // The texture is the surface's own: it went with the surface.
  Texture.reset();
  if (Overlay) Overlay->Destroy();
  Overlay.reset();
  All().remove(this);
  return 0;
}

int VelmorActorIDCard::Show() {
  if (VelmorGameSettings::AreIDCardsEnabled() == 1 && Overlay) Overlay->Show();
  return 0;
}

int VelmorActorIDCard::Hide() {
  if (VelmorGameSettings::AreIDCardsEnabled() == 1 && Overlay) Overlay->Hide();
  return 0;
}

int VelmorActorIDCard::MarkForUpdate() {
  NeedsUpdating = 1;
  return 0;
}

// For an actor at height 1.0 the anchor is at 3.5. The overlay keeps the point it was given, so a
// soldier who moves needs another call.
int VelmorActorIDCard::SetPositionToActor(const VelmorActor& actor) {
  if (Overlay) Overlay->Set3DPosition(actor.XPos, actor.YPos + HeightAboveActor, actor.ZPos);
  return 0;
}

// Paints back to front: portrait, background, then text. The flag is cleared even when no drawing
// could begin, so UpdateAll does not try such a card again until it is marked.
int VelmorActorIDCard::Update(VelmorActor& actor) {
  const CardStyle& style = Style();
  CTVScreen2DImmediate* drawer = velmor::screens::ReadoutDrawer();
  if (velmor::screens::BeginReadout(RenderSurface)) {
    if (actor.PortraitTexture) {
      // The portrait fills the square from (19, 21) to (146, 148), and the actor's own texture
      // coordinates choose which part of the picture is used.
      drawer->Draw_Texture(actor.PortraitTexture->TVTextureHandle, 19.0f, 21.0f, 146.0f, 148.0f,
                           kUntinted, kUntinted, kUntinted, kUntinted, actor.PortraitU0,
                           actor.PortraitV0, actor.PortraitU1, actor.PortraitV1);
    }
    // The background's transparent window lets the portrait show through.
    drawer->Draw_Texture(style.background ? style.background->TVTextureHandle : 0, 0.0f, 0.0f,
                         static_cast<float>(kSurfaceWidth - 1),
                         static_cast<float>(kSurfaceHeight - 1), style.white, style.white,
                         style.white, style.white, 0.0f, 0.0f, 1.0f, 1.0f);
    // The 2D drawing block is closed before the text, which opens a block of its own.
    drawer->Action_End2D();
    SetAlphaWriting(false);
    VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
    if (CTVScreen2DText* text = engine->TVText2D.get()) {
      const std::shared_ptr<qnGUIFont> font = qnGUIFont::GetFontByName(kFontName);
      const int id = font ? font->FontID : 0;
      text->Action_BeginText(0);
      text->TextureFont_DrawTextScaled(
          actor.GetDisplayName() + (actor.Crippled == 1 ? " (crippled)" : ""), 12.0f, 160.0f,
          style.nameColour, kTextScale, kTextScale, id);
      text->TextureFont_DrawTextScaled(
          "HP:" + std::to_string(actor.HitPoints) + "/" + std::to_string(actor.MaximumHitPoints),
          180.0f, 72.0f, style.valueColour, kTextScale, kTextScale, id);
      text->TextureFont_DrawTextScaled("AP:" + std::to_string(actor.ActionPoints) + "/" +
                                           std::to_string(actor.MaximumActionPoints),
                                       372.0f, 72.0f, style.valueColour, kTextScale, kTextScale,
                                       id);
      text->Action_EndText();
    }
    // Has to follow the text, or the GUI would go on drawing without alpha writing.
    SetAlphaWriting(true);
    velmor::screens::EndReadout(RenderSurface, false);
    // The GUI's surface holds the last picture it drew of a shown card.
    if (Overlay && Overlay->IsHidden() == 0) velmor::gui::Redraw();
  }
  NeedsUpdating = 0;
  return 0;
}

int VelmorActorIDCard::UpdateAll() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    // The level's list holds other kinds of object too; the cast gives null for those and they are
    // skipped.
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    if (actor && actor->IDCard && actor->IDCard->NeedsUpdating == 1) actor->IDCard->Update(*actor);
  }
  return 0;
}

// Does not ask the ID card setting as Hide does, so it also takes down a card shown before the
// setting was switched off.
int VelmorActorIDCard::HideAllOverlays() {
  if (!VelmorGame::CurrentLevel) return 0;
  for (VelmorActorIDCard* card : All()) {
    if (card->Overlay) card->Overlay->Hide();
  }
  return 0;
}
