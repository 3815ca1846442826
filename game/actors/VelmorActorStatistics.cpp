/*
 * Carries the values that a soldier's library entry defines from one VelmorActor to another.
 * CopyToActor holds the one list of these fields, and the other methods build on it. LookUpActor
 * loads an entry and has ExtractActor turn it into a separate record, which
 * CheckActorAgainstLibrary then writes onto a placed soldier. A field missing from that list
 * reaches neither the record nor the soldier, so a new library value needs its line there.
 */
#include "game/actors/VelmorActorStatistics.h"

#include <memory>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"

// Assigns every listed field without comparing or checking, so whatever the actor held in them is
// lost. Name, position and orientation are not in the list and stay the actor's own.
int VelmorActorStatistics::CopyToActor(VelmorActor& a, const VelmorActor& e) {
  a.GeneralAIFolder = e.GeneralAIFolder;
  a.GeneralAIScriptPrefix = e.GeneralAIScriptPrefix;
  a.DisplayName = e.DisplayName;
  a.RunningMoveTime = e.RunningMoveTime;
  a.StandingMoveTime = e.StandingMoveTime;
  a.DuckedMoveTime = e.DuckedMoveTime;
  a.ProneMoveTime = e.ProneMoveTime;
  a.RunningTurnTime = e.RunningTurnTime;
  a.StandingTurnTime = e.StandingTurnTime;
  a.DuckedTurnTime = e.DuckedTurnTime;
  a.ProneTurnTime = e.ProneTurnTime;
  a.AnimCategoryID = e.AnimCategoryID;
  a.AnimCategoryName = e.AnimCategoryName;
  a.AnimCategorySpeed = e.AnimCategorySpeed;
  a.AnimCategoryBlendTime = e.AnimCategoryBlendTime;
  a.AnimCategoryTriggers = e.AnimCategoryTriggers;
  a.Team = e.Team;
  a.AllOneBaseBrush = e.AllOneBaseBrush;
  a.BaseBrushCategoryInfo = e.BaseBrushCategoryInfo;
  a.BaseBrushNameInfo = e.BaseBrushNameInfo;
  a.AllOneBaseFallbackBrush = e.AllOneBaseFallbackBrush;
  a.BaseFallbackBrushCategoryInfo = e.BaseFallbackBrushCategoryInfo;
  a.BaseFallbackBrushNameInfo = e.BaseFallbackBrushNameInfo;
  // The current points are copied along with the maximums. A soldier at 12 hit points whose entry
  // says 40 stands at 40 afterwards, so this must not run on a soldier whose wounds should last.
  a.HitPoints = e.HitPoints;
  a.MaximumHitPoints = e.MaximumHitPoints;
  a.ActionPoints = e.ActionPoints;
  a.MaximumActionPoints = e.MaximumActionPoints;
  a.FrontArmor_Projectile = e.FrontArmor_Projectile;
  a.FrontArmor_Energy = e.FrontArmor_Energy;
  a.FrontArmor_Edged = e.FrontArmor_Edged;
  a.FrontArmor_Blunt = e.FrontArmor_Blunt;
  a.FrontArmor_Incendiary = e.FrontArmor_Incendiary;
  a.FrontArmor_Explosive = e.FrontArmor_Explosive;
  a.RearArmor_Projectile = e.RearArmor_Projectile;
  a.RearArmor_Energy = e.RearArmor_Energy;
  a.RearArmor_Edged = e.RearArmor_Edged;
  a.RearArmor_Blunt = e.RearArmor_Blunt;
  a.RearArmor_Incendiary = e.RearArmor_Incendiary;
  a.RearArmor_Explosive = e.RearArmor_Explosive;
  a.HandgunSkill = e.HandgunSkill;
  a.RifleSkill = e.RifleSkill;
  a.ThrowingSkill = e.ThrowingSkill;
  a.MeleeSkill = e.MeleeSkill;
  a.MeleeDamage = e.MeleeDamage;
  a.SpeedSkill = e.SpeedSkill;
  a.ReactionsSkill = e.ReactionsSkill;
  a.EnduranceSkill = e.EnduranceSkill;
  a.AgilitySkill = e.AgilitySkill;
  a.StrengthSkill = e.StrengthSkill;
  a.HearingSkill = e.HearingSkill;
  a.PortraitTextureFilename = e.PortraitTextureFilename;
  a.PortraitU0 = e.PortraitU0;
  a.PortraitV0 = e.PortraitV0;
  a.PortraitU1 = e.PortraitU1;
  a.PortraitV1 = e.PortraitV1;
  a.ShadowOffsetX = e.ShadowOffsetX;
  a.ShadowOffsetY = e.ShadowOffsetY;
  a.ShadowOffsetZ = e.ShadowOffsetZ;
  a.BaseOffsetX = e.BaseOffsetX;
  a.BaseOffsetY = e.BaseOffsetY;
  a.BaseOffsetZ = e.BaseOffsetZ;
  a.BaseScale = e.BaseScale;
  a.ShadowScale = e.ShadowScale;
  // Only the paths change hands. A model that is already loaded is neither replaced nor reloaded
  // here.
  a.BaseActorFilenameAndPath = e.BaseActorFilenameAndPath;
  a.ShadowActorFilenameAndPath = e.ShadowActorFilenameAndPath;
  // Bones, offsets, rotations and attack times of both hands, the automatic bursts included.
  a.WeaponMounts = e.WeaponMounts;
  a.AttackAnimTimes = e.AttackAnimTimes;
  a.HandgunWeaponAutoAttackAnimTimes = e.HandgunWeaponAutoAttackAnimTimes;
  a.RangedWeaponAutoAttackAnimTimes = e.RangedWeaponAutoAttackAnimTimes;
  a.MeleeRange = e.MeleeRange;
  a.MeleeAPCost = e.MeleeAPCost;
  a.Organic = e.Organic;
  a.Electrical = e.Electrical;
  a.EyelineBoneName = e.EyelineBoneName;
  a.EyelineBoneID = e.EyelineBoneID;
  // The measured offsets are copied, but not the flag EyeBoneOffsetsCalculated. ExtractActor adds
  // it to its record itself, while a soldier updated by CheckActorAgainstLibrary keeps its own
  // flag.
  a.EyeBoneOffset = e.EyeBoneOffset;
  a.RunCapable = e.RunCapable;
  a.WalkCapable = e.WalkCapable;
  a.DuckCapable = e.DuckCapable;
  a.ProneCapable = e.ProneCapable;
  a.MeleeCapable = e.MeleeCapable;
  a.HandgunCapable = e.HandgunCapable;
  a.RifleCapable = e.RifleCapable;
  a.ProjectileCapable = e.ProjectileCapable;
  a.NumMeleeAttacks = e.NumMeleeAttacks;
  a.MeleeAttackSoundFilename = e.MeleeAttackSoundFilename;
  a.HitSoundFilename = e.HitSoundFilename;
  a.DieSoundFilename = e.DieSoundFilename;
  a.HitFloorSoundFilename = e.HitFloorSoundFilename;
  return 0;
}

std::shared_ptr<VelmorActor> VelmorActorStatistics::ExtractActor(const VelmorActor* actor) {
  if (!actor) return nullptr;
  // A new object, so assigning to the record's fields later leaves the actor or library entry it
  // was read from as it was.
  auto record = std::make_shared<VelmorActor>();
  CopyToActor(*record, *actor);
  record->EyeBoneOffsetsCalculated = actor->EyeBoneOffsetsCalculated;
  return record;
}

std::shared_ptr<VelmorActor> VelmorActorStatistics::LookUpActor(const std::string& category,
                                                                const std::string& name) {
  const std::shared_ptr<VelmorActor> entry = VelmorActor::LoadFromLibrary(category, name);
  if (!entry) {
    TDebugger::DebugLog("Attempt to reference invalid actor details:" + category + ":" + name, 1);
    return nullptr;
  }
  // Callers get a copy and not the loaded entry itself.
  return ExtractActor(entry.get());
}

int VelmorActorStatistics::CheckActorAgainstLibrary(VelmorActor& actor, const std::string& category,
                                                    const std::string& name) {
  // A missing entry is logged twice: LookUpActor names the category and the name, and the line
  // below adds which soldier asked. The soldier is not touched in that case.
  const std::shared_ptr<VelmorActor> record = LookUpActor(category, name);
  if (!record) {
    TDebugger::DebugLog("VelmorActorStatistics->CheckActorAgainstLibrary: *FAILED* Category:" +
                            category + " Name:" + name + " Actor:" + actor.Name,
                        1);
    return 0;
  }
  return CopyToActor(actor, *record);
}
