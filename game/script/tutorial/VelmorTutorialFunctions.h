#pragma once
// The actions a tutorial level takes away from the player until its lesson reaches them: 17
// prohibition flags (0 allowed, 1 prohibited). They count only in a tutorial level (the current
// level's Tutorial flag is 1): anywhere else every Prohibit and Permit call does nothing and every
// query answers 0. The game asks the queries where the player orders an action and refuses a
// prohibited one. Saved with the level as "TutorialData/TutorialFunctions.xml". The flags live
// for the whole process: a tutorial level without the file starts with what the last one left.
// Class-wide; never instantiated.

#include <string>

typedef struct _xmlNode xmlNode;

namespace velmor::xml {
struct XmlElementText;
}

class VelmorTutorialFunctions {
 public:
  VelmorTutorialFunctions() = delete;

  enum Flag {
    MovementProhibited,
    TurningProhibited,
    InventoryProhibited,
    UsingProhibited,
    AutoShotProhibited,
    AimedShotProhibited,
    SnapShotProhibited,
    MeleeAttackProhibited,
    RunProhibited,
    WalkProhibited,
    DuckProhibited,
    CrawlProhibited,
    NextUnitProhibited,
    PreviousUnitProhibited,
    PassiveAttackProhibited,
    PassiveDefenseProhibited,
    TurnEndProhibited,
    FlagCount
  };
  // The flag's name, which is also its attribute in the file.
  static const char* Name(Flag flag);
  // The stored flag, whatever the level (the queries below answer 0 outside a tutorial level).
  static int Stored(Flag flag);
  static int InTutorialLevel();

  static int ProhibitAll();
  static int PermitAll();
  static int Prohibit(Flag flag);
  static int Permit(Flag flag);
  static int IsProhibited(Flag flag);

  // Per flag: prohibit, permit and ask. The game asks; most of the per-flag setters have no
  // caller and stay so that every flag can be set by its name alike.
  static int ProhibitMoving() { return Prohibit(MovementProhibited); }
  static int PermitMoving() { return Permit(MovementProhibited); }
  static int IsMovingProhibited() { return IsProhibited(MovementProhibited); }
  static int ProhibitTurning() { return Prohibit(TurningProhibited); }
  static int PermitTurning() { return Permit(TurningProhibited); }
  static int IsTurningProhibited() { return IsProhibited(TurningProhibited); }
  static int ProhibitInventory() { return Prohibit(InventoryProhibited); }
  static int PermitInventory() { return Permit(InventoryProhibited); }
  static int IsInventoryProhibited() { return IsProhibited(InventoryProhibited); }
  static int ProhibitUsing() { return Prohibit(UsingProhibited); }
  static int PermitUsing() { return Permit(UsingProhibited); }
  static int IsUsingProhibited() { return IsProhibited(UsingProhibited); }
  static int ProhibitAutoShot() { return Prohibit(AutoShotProhibited); }
  static int PermitAutoShot() { return Permit(AutoShotProhibited); }
  static int IsAutoShotProhibited() { return IsProhibited(AutoShotProhibited); }
  static int ProhibitAimedShot() { return Prohibit(AimedShotProhibited); }
  static int PermitAimedShot() { return Permit(AimedShotProhibited); }
  static int IsAimedShotProhibited() { return IsProhibited(AimedShotProhibited); }
  static int ProhibitSnapShot() { return Prohibit(SnapShotProhibited); }
  static int PermitSnapShot() { return Permit(SnapShotProhibited); }
  static int IsSnapShotProhibited() { return IsProhibited(SnapShotProhibited); }
  static int ProhibitMeleeAttack() { return Prohibit(MeleeAttackProhibited); }
  static int PermitMeleeAttack() { return Permit(MeleeAttackProhibited); }
  static int IsMeleeAttackProhibited() { return IsProhibited(MeleeAttackProhibited); }
  static int ProhibitRun() { return Prohibit(RunProhibited); }
  static int PermitRun() { return Permit(RunProhibited); }
  static int IsRunProhibited() { return IsProhibited(RunProhibited); }
  static int ProhibitWalk() { return Prohibit(WalkProhibited); }
  static int PermitWalk() { return Permit(WalkProhibited); }
  static int IsWalkProhibited() { return IsProhibited(WalkProhibited); }
  static int ProhibitDuck() { return Prohibit(DuckProhibited); }
  static int PermitDuck() { return Permit(DuckProhibited); }
  static int IsDuckProhibited() { return IsProhibited(DuckProhibited); }
  static int ProhibitCrawl() { return Prohibit(CrawlProhibited); }
  static int PermitCrawl() { return Permit(CrawlProhibited); }
  static int IsCrawlProhibited() { return IsProhibited(CrawlProhibited); }
  static int ProhibitNextUnit() { return Prohibit(NextUnitProhibited); }
  static int PermitNextUnit() { return Permit(NextUnitProhibited); }
  static int IsNextUnitProhibited() { return IsProhibited(NextUnitProhibited); }
  static int ProhibitPreviousUnit() { return Prohibit(PreviousUnitProhibited); }
  static int PermitPreviousUnit() { return Permit(PreviousUnitProhibited); }
  static int IsPreviousUnitProhibited() { return IsProhibited(PreviousUnitProhibited); }
  static int ProhibitPassiveAttack() { return Prohibit(PassiveAttackProhibited); }
  static int PermitPassiveAttack() { return Permit(PassiveAttackProhibited); }
  static int IsPassiveAttackProhibited() { return IsProhibited(PassiveAttackProhibited); }
  static int ProhibitPassiveDefense() { return Prohibit(PassiveDefenseProhibited); }
  static int PermitPassiveDefense() { return Permit(PassiveDefenseProhibited); }
  static int IsPassiveDefenseProhibited() { return IsProhibited(PassiveDefenseProhibited); }
  static int ProhibitTurnEnding() { return Prohibit(TurnEndProhibited); }
  static int PermitTurnEnding() { return Permit(TurnEndProhibited); }
  static int IsTurnEndingProhibited() { return IsProhibited(TurnEndProhibited); }

  // The prohibition that forbids the attack mode (ATTACKMODE_ values), 0 for a mode none forbids.
  static int IsAttackModeProhibited(int attackMode);
  // The prohibition that forbids the stance (STANCE_ values).
  static int IsStanceProhibited(int stance);

  // folder + "TutorialFunctions.xml" (the folder ends with "/"); the folder is made when missing.
  static int SaveAll(const std::string& folder);
  static int LoadAll(const std::string& folder);
  static int SaveToNode(velmor::xml::XmlElementText& node);
  static int CreateFromNode(const xmlNode* node);
};
