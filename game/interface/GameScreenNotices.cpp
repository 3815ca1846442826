/*
 * Passes news from the world on to the screens: level and camera news to the briefing and the
 * scanner, stance and enemy news to the HUD, and a soldier's news to his own ID card. The card is
 * kept on the actor, so ActorPlaced has to come before the other card notices take effect. The
 * listener itself stores nothing.
 */
#include "game/interface/GameScreenNotices.h"

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/world/ScreenNotices.h"
#include "gui/gadgets/VelmorGUIButton.h"

namespace velmor {
namespace {

class GameScreenNotices final : public ScreenNotices {
 public:
  void LevelRead(bool tutorial) override {
    if (tutorial) {
      VelmorMissionBriefing::SetTutorial();
    } else {
      VelmorMissionBriefing::SetMission();
    }
  }
  void CameraHeading(float degrees) override { VelmorUnitScanner::SetCameraAngle(degrees); }

  void StanceChanged(const std::shared_ptr<VelmorActor>& actor) override {
    VelmorHUD::SetToActor(actor);
  }
  // Gives the actor a new card; until then his IDCard may be null, and the card notices below skip
  // him.
  void ActorPlaced(VelmorActor& actor) override { actor.IDCard = VelmorActorIDCard::Create(actor); }
  void ActorPointsChanged(VelmorActor& actor) override {
    if (actor.IDCard) actor.IDCard->MarkForUpdate();
  }
  void ActorMoved(VelmorActor& actor) override {
    if (actor.IDCard) actor.IDCard->SetPositionToActor(actor);
  }
  void ActorHovered(VelmorActor& actor, bool over) override {
    if (!actor.IDCard) return;
    if (over) {
      actor.IDCard->Show();
    } else {
      actor.IDCard->Hide();
    }
  }
  void ActorRemoved(VelmorActor& actor) override {
    if (actor.IDCard) actor.IDCard->Destroy();
  }

  // The HUD's new-enemies button, when the HUD has one.
  void NewEnemies(bool shown, const std::string& caption) override {
    const std::shared_ptr<VelmorGUIButton> button = VelmorHUD::NewEnemiesButton();
    if (!button) return;
    // The caption is set before the button appears, so an old count or text is not seen. When
    // hiding, the caption is ignored and the button is disabled too.
    if (shown) {
      button->SetCaption(caption);
      button->Show();
      button->Enable(1, 1);
    } else {
      button->Hide();
      button->Disable(1);
    }
  }

  void InventoryOpened(const VelmorInventoryTheme& theme) override {
    VelmorInventoryScreen::Show(theme);
  }
  void InventoryClosed(const VelmorInventoryTheme& theme) override {
    VelmorInventoryScreen::ReadBack(theme);
  }
};

}  // namespace

void InstallGameScreenNotices() {
  // Outlives this call, since Install receives a pointer to it.
  static GameScreenNotices notices;
  ScreenNotices::Install(&notices);
}

}  // namespace velmor
