#pragma once
// Worn armour: twelve armour values (front and rear, per damage type) added to the wearer's own,
// and optionally an energy-driven personal shield that stops shots while it runs, runs down a
// little every turn and breaks down for good when its energy or damage capacity is spent.

#include <map>
#include <memory>
#include <string>

#include "game/world/items/VelmorInventoryEntity.h"

class VelmorActor;
class VelmorPersonalShield;

class VelmorArmor : public VelmorInventoryEntity {
 public:
  VelmorArmor() { EntityType = ENTITYTYPE_ARMOR; }

  // Armour per damage type against hits from the front and from behind (percent), added to the
  // wearer's own.
  int FrontArmor_Projectile = 0, FrontArmor_Energy = 0, FrontArmor_Edged = 0, FrontArmor_Blunt = 0,
      FrontArmor_Incendiary = 0, FrontArmor_Explosive = 0;
  int RearArmor_Projectile = 0, RearArmor_Energy = 0, RearArmor_Edged = 0, RearArmor_Blunt = 0,
      RearArmor_Incendiary = 0, RearArmor_Explosive = 0;
  int HasPersonalShield = 0;
  float PersonalShieldSize = 0.0f;
  std::string PersonalShieldBrushName, PersonalShieldBrushCategory;
  std::shared_ptr<VelmorPersonalShield> PersonalShield;
  std::string PersonalShieldOpenSound, PersonalShieldCloseSound, PersonalShieldHitSound;
  std::string PersonalShieldHitParticleEffectCategory, PersonalShieldHitParticleEffectName;
  int PersonalShieldDamageCapacityTotal = 0;
  int PersonalShieldDamageCapacityRemaining = 0;
  int PersonalShieldEnergyCapacity = 0;
  int PersonalShieldEnergyReserves = 0;
  int PersonalShieldEnergyCostPerTurn = 0;
  int PersonalShieldDisabled = 0;
  int StatsConfirmed = 0;
  int Hidden = 0;

  int ConfirmStatsFromLibrary();
  int Show();
  int Hide();
  int RechargePersonalShield();
  int TakeDamage(int damage);
  virtual int EnablePersonalShield(const std::shared_ptr<VelmorActor>& wearer);
  virtual int RunDownPersonalShield(const std::shared_ptr<VelmorActor>& wearer);
  virtual int DisablePersonalShield(const std::shared_ptr<VelmorActor>& wearer);

  int Equip(const std::shared_ptr<VelmorActor>& actor) override;
  int Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) override;
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int Destroy() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // The values the armour's library record carries (the armour values and the shield's settings)
  // to another armour.
  void CopyRecordValuesTo(VelmorArmor& to) const;

  int SaveEntitySpecificsToNode(xmlNode* node) override;
  int LoadEntitySpecificsFromNode(xmlNode* node) override;
  int CloneEntitySpecifics(VelmorEntity& target) override;
};
