#pragma once
// The local player's controller. During the human's turn it turns left clicks on the floor into
// orders for the selected soldier: in move mode a press and release on a tile of the path
// system's tile overlay selects it as the walk target (path and cost shown), and a second click on
// the same tile confirms it and starts the walk; in turn mode a click anywhere turns the soldier
// toward the clicked point. Selecting soldiers is left to their own selection controllers, which
// this controller only switches on and off. The two-click state lives on each soldier, so that
// switching soldiers keeps each one's pending selection.

#include <memory>

#include "game/tactics/VelmorPlayerController.h"

class CTVCollisionResult;
class VelmorPathNode;

class VelmorHumanPlayerController : public VelmorPlayerController {
 public:
  VelmorHumanPlayerController();

  // Made with the controller and reused for every floor pick.
  std::shared_ptr<CTVCollisionResult> ColRes;

  int Enable(int flag) override;
  int Disable(int flag) override;
  int Update(float delta) override;
  int Start() override;
  int Finish() override { return 0; }
  int NoteStateChange(int /*to*/, int /*from*/) override { return 0; }
  // Refuses a stunned soldier (with a message); null unbinds.
  int BindActor(const std::shared_ptr<VelmorActor>& actor) override;
  int UnbindActor() override;
  int NoteAction(int /*kind*/) override { return 0; }
  int NoteQueueProcessing() override { return 0; }

  // The per-step handling of the bound soldier's move or turn mode.
  int UpdateAllVelmorActors();

 private:
  // The tile of the overlay under the pointer, or null when the pick is not on the overlay.
  std::shared_ptr<VelmorPathNode> PickTile();
  void MoveMode(VelmorActor& actor);
  void TurnMode(VelmorActor& actor);
};
