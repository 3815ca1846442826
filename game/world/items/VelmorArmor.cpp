// Armour values, the personal shield's energy and damage capacity, and armour's part of the entity
// element.

#include "game/world/items/VelmorArmor.h"

#include <libxml/tree.h>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

using velmor::world::SetAttribute;

int IntOf(const xmlNode* node, const char* name) {
  return velmor::world::AttributeReader::Quiet(node).Int(name, 0, false);
}

// The twelve armour values in the order of the element.
struct ArmorValue {
  const char* name;
  int VelmorArmor::*field;
};
constexpr ArmorValue kArmorValues[] = {
    {"FrontArmor_Blunt", &VelmorArmor::FrontArmor_Blunt},
    {"FrontArmor_Edged", &VelmorArmor::FrontArmor_Edged},
    {"FrontArmor_Energy", &VelmorArmor::FrontArmor_Energy},
    {"FrontArmor_Explosive", &VelmorArmor::FrontArmor_Explosive},
    {"FrontArmor_Incendiary", &VelmorArmor::FrontArmor_Incendiary},
    {"FrontArmor_Projectile", &VelmorArmor::FrontArmor_Projectile},
    {"RearArmor_Blunt", &VelmorArmor::RearArmor_Blunt},
    {"RearArmor_Edged", &VelmorArmor::RearArmor_Edged},
    {"RearArmor_Energy", &VelmorArmor::RearArmor_Energy},
    {"RearArmor_Explosive", &VelmorArmor::RearArmor_Explosive},
    {"RearArmor_Incendiary", &VelmorArmor::RearArmor_Incendiary},
    {"RearArmor_Projectile", &VelmorArmor::RearArmor_Projectile},
};

struct ShieldText {
  const char* name;
  std::string VelmorArmor::*field;
};
constexpr ShieldText kShieldTexts[] = {
    {"PersonalShieldBrushCategory", &VelmorArmor::PersonalShieldBrushCategory},
    {"PersonalShieldBrushName", &VelmorArmor::PersonalShieldBrushName},
    {"PersonalShieldOpenSound", &VelmorArmor::PersonalShieldOpenSound},
    {"PersonalShieldCloseSound", &VelmorArmor::PersonalShieldCloseSound},
    {"PersonalShieldHitSound", &VelmorArmor::PersonalShieldHitSound},
    {"PersonalShieldHitParticleEffectCategory",
     &VelmorArmor::PersonalShieldHitParticleEffectCategory},
    {"PersonalShieldHitParticleEffectName", &VelmorArmor::PersonalShieldHitParticleEffectName},
};

constexpr ArmorValue kShieldValues[] = {
    {"PersonalShieldDamageCapacityTotal", &VelmorArmor::PersonalShieldDamageCapacityTotal},
    {"PersonalShieldDamageCapacityRemaining", &VelmorArmor::PersonalShieldDamageCapacityRemaining},
    {"PersonalShieldEnergyCapacity", &VelmorArmor::PersonalShieldEnergyCapacity},
    {"PersonalShieldEnergyReserves", &VelmorArmor::PersonalShieldEnergyReserves},
    {"PersonalShieldEnergyCostPerTurn", &VelmorArmor::PersonalShieldEnergyCostPerTurn},
    {"PersonalShieldDisabled", &VelmorArmor::PersonalShieldDisabled},
};

// The shield sphere made at the shield size and painted with the shield brush; null without an
// engine.
std::shared_ptr<Velmor3DMesh> MakeShieldSphere(const VelmorArmor& armor) {
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto sphere =
      VelmorGame::GraphicsEngine->CreateSphere(armor.PersonalShieldSize, 32, 32, "PersonalShield");
  if (!sphere) return nullptr;
  if (auto brush = VelmorBrushLibraryIndex::GetBrush(armor.PersonalShieldBrushCategory,
                                                     armor.PersonalShieldBrushName)) {
    sphere->Paint_Paint(brush, 0);
  }
  sphere->DisableShadowCasting();
  return sphere;
}

}  // namespace

int VelmorArmor::ConfirmStatsFromLibrary() {
  if (StatsConfirmed == 1) return 0;
  StatsConfirmed = 1;
  if (!CatalogueCategory.empty() || !CatalogueName.empty())
    VelmorArmorStatistics::CheckArmorAgainstLibrary(*this, CatalogueCategory, CatalogueName);
  return 0;
}

int VelmorArmor::Show() {
  Hidden = 0;
  if (Enabled == 1) ShowMeshes(1);
  return 0;
}

int VelmorArmor::Hide() {
  Hidden = 1;
  ShowMeshes(0);
  return 0;
}

// ---- The shield's energy and damage capacity ----

int VelmorArmor::RunDownPersonalShield(const std::shared_ptr<VelmorActor>& /*wearer*/) {
  if (HasPersonalShield != 1 || PersonalShieldDisabled == 1) return 0;
  if (PersonalShieldEnergyReserves < PersonalShieldEnergyCostPerTurn) {
    PersonalShieldDisabled = 1;
    if (PersonalShield) PersonalShield->Close();
    return 0;
  }
  PersonalShieldEnergyReserves -= PersonalShieldEnergyCostPerTurn;
  return 0;
}

int VelmorArmor::TakeDamage(int damage) {
  if (!PersonalShield || PersonalShieldDisabled == 1) return 0;
  PersonalShieldDamageCapacityRemaining -= damage;
  if (PersonalShieldDamageCapacityRemaining > 0) {
    PersonalShield->Hit(1.0f);
    return 0;
  }
  PersonalShieldDisabled = 1;
  PersonalShield->Close();
  return 0;
}

int VelmorArmor::EnablePersonalShield(const std::shared_ptr<VelmorActor>& wearer) {
  if (HasPersonalShield == 1 && PersonalShieldDisabled == 0 &&
      PersonalShieldDamageCapacityRemaining > 0 && PersonalShield) {
    PersonalShield->EnableShieldBody(wearer);
  }
  return 0;
}

int VelmorArmor::DisablePersonalShield(const std::shared_ptr<VelmorActor>& wearer) {
  if (HasPersonalShield == 1 && PersonalShieldDisabled == 0 && PersonalShield)
    PersonalShield->DisableShieldBody(wearer);
  return 0;
}

int VelmorArmor::RechargePersonalShield() {
  if (HasPersonalShield != 1 || !PersonalShield) return 0;
  PersonalShieldDamageCapacityRemaining = PersonalShieldDamageCapacityTotal;
  PersonalShieldEnergyReserves = PersonalShieldEnergyCapacity;
  return 0;
}

// ---- Equipment and life cycle ----

int VelmorArmor::Equip(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) return 0;
  VelmorTutorialSystem::ArmorEquipped();
  return actor->EquipArmor(std::static_pointer_cast<VelmorArmor>(shared_from_this()));
}

int VelmorArmor::Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) {
  return actor ? actor->UnEquipArmor(flag) : 0;
}

int VelmorArmor::PreloadResources(int flag) {
  if (Preloaded == 1 || Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  VelmorInventoryEntity::PreloadResources(flag);
  if (!PersonalShield) return 0;
  PersonalShield->Mesh_Preload = MakeShieldSphere(*this);
  if (VelmorSoundEngine* sound = VelmorGame::SoundEngine.get()) {
    if (!PersonalShieldOpenSound.empty())
      PersonalShield->OpenSound = sound->LoadSoundSample(PersonalShieldOpenSound);
    if (!PersonalShieldCloseSound.empty())
      PersonalShield->CloseSound = sound->LoadSoundSample(PersonalShieldCloseSound);
    if (!PersonalShieldHitSound.empty())
      PersonalShield->HitSound = sound->LoadSoundSample(PersonalShieldHitSound);
  }
  if (!PersonalShield->HitParticleEffect && !PersonalShieldHitParticleEffectCategory.empty() &&
      !PersonalShieldHitParticleEffectName.empty()) {
    PersonalShield->HitParticleEffect = VelmorParticleSystem::LoadFromLibrary(
        PersonalShieldHitParticleEffectCategory, PersonalShieldHitParticleEffectName);
    if (PersonalShield->HitParticleEffect) PersonalShield->HitParticleEffect->DestroyWhenSpent = 1;
  }
  return 0;
}

int VelmorArmor::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  VelmorInventoryEntity::Instantiate(flag);
  if (HasPersonalShield == 0 || !PersonalShield) return 0;
  VelmorPersonalShield& shield = *PersonalShield;
  shield.Mesh = shield.Mesh_Preload ? shield.Mesh_Preload : MakeShieldSphere(*this);
  shield.Mesh_Preload.reset();
  if (shield.Mesh) {
    shield.Mesh->DisableShadowCasting();
    shield.Mesh->SetPosition(XPos, YPos, ZPos);
    if (BaseMesh) shield.Mesh->SetParent(BaseMesh.get());
    shield.Mesh->SetPosition(0.0f, 0.0f, 0.0f);
    shield.Mesh->SetScale(1.0f, 1.0f, 1.0f);
    shield.Mesh->DisableOverlay();
    shield.Mesh->Disable(1);
  }
  return 0;
}

int VelmorArmor::Destroy() {
  VelmorInventoryEntity::Destroy();
  if (PersonalShield) PersonalShield->Destroy();
  return 0;
}

int VelmorArmor::ExportResourceList(std::map<std::string, std::string>& resources) {
  VelmorInventoryEntity::ExportResourceList(resources);
  for (const std::string* file :
       {&PersonalShieldOpenSound, &PersonalShieldCloseSound, &PersonalShieldHitSound}) {
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}

// ---- File ----

int VelmorArmor::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  SetAttribute(node, "CatalogueCategory", CatalogueCategory);
  SetAttribute(node, "CatalogueName", CatalogueName);
  for (const ArmorValue& v : kArmorValues)
    SetAttribute(node, v.name, std::to_string(this->*v.field));
  velmor::world::SetTrueFalseAttribute(node, "HasPersonalShield", HasPersonalShield);
  velmor::world::SetFloatAttribute(node, "PersonalShieldSize", PersonalShieldSize);
  for (const ShieldText& t : kShieldTexts) SetAttribute(node, t.name, this->*t.field);
  for (const ArmorValue& v : kShieldValues)
    SetAttribute(node, v.name, std::to_string(this->*v.field));
  return 0;
}

int VelmorArmor::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  CatalogueCategory = velmor::xml::Attribute(node, "CatalogueCategory");
  CatalogueName = velmor::xml::Attribute(node, "CatalogueName");
  for (const ArmorValue& v : kArmorValues) this->*v.field = IntOf(node, v.name);
  HasPersonalShield = velmor::xml::Attribute(node, "HasPersonalShield") == "True" ? 1 : 0;
  PersonalShieldSize =
      velmor::world::AttributeReader::Quiet(node).Float("PersonalShieldSize", 0.0f, false);
  for (const ShieldText& t : kShieldTexts) this->*t.field = velmor::xml::Attribute(node, t.name);
  for (const ArmorValue& v : kShieldValues) this->*v.field = IntOf(node, v.name);
  if (HasPersonalShield == 1 && !PersonalShield)
    PersonalShield = VelmorPersonalShield::Create(PersonalShieldSize);
  return 0;
}

int VelmorArmor::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  auto* armor = dynamic_cast<VelmorArmor*>(&target);
  if (!armor) return 0;
  VelmorArmorStatistics::CopyValues(*this, *armor);
  armor->PersonalShieldDisabled = PersonalShieldDisabled;
  if (PersonalShield) armor->PersonalShield = VelmorPersonalShield::Create(PersonalShieldSize);
  return 0;
}
