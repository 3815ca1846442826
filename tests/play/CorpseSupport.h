// A soldier shot dead by the player's aimed shots, and what is left of him: shared by the play
// tests that check a body lies down and its things rest on the floor.

#pragma once

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "game/actors/VelmorCorpse.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

// The body of the soldier `name`, once he has fallen.
inline std::shared_ptr<VelmorCorpse> CorpseOf(const std::string& name) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  const auto it = level->ObjectList.find(name);
  return it == level->ObjectList.end() ? nullptr
                                       : std::dynamic_pointer_cast<VelmorCorpse>(it->second);
}

// The height of the top of the body's drawn model; -1 without one.
inline float BodyTopOf(const std::string& name) {
  const auto corpse = CorpseOf(name);
  if (!corpse) return -1.0f;
  cTV_3DVECTOR lo{}, hi{};
  if (corpse->BaseActor) {
    corpse->BaseActor->GetBoundingBox(lo, hi, 0);
  } else if (corpse->BaseMesh) {
    corpse->BaseMesh->GetBoundingBox(lo, hi, 0);
  } else {
    return -1.0f;
  }
  return hi.y;
}

inline int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Aimed shots at `name`, drawn at `pixel`, until he falls (the sergeant's points pay for two).
inline void ShootUntilDown(PlayerScript& player, const std::string& name,
                           const PlayerScript::Point& pixel) {
  for (int shot = 0; shot < 2; ++shot) {
    player.OnlyIf(
        [name] { return CorpseOf(name) == nullptr && SquadsTurn(); },
        [&player, name, pixel] {
          player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
              .WaitUntil(
                  "attack mode",
                  [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60)
              .Move(pixel)
              .Wait(5)
              .Click(pixel)
              .WaitUntil(
                  "the shot played out", [name] { return SquadsTurn() || CorpseOf(name); }, 900)
              .Wait(20);
        });
  }
}

}  // namespace velmor::test
