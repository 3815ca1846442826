// Armour values, the personal shield's energy and damage capacity, and armour's part of the entity
// element.

#include "game/world/items/VelmorArmor.h"

#include <libxml/tree.h>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/items/VelmorItemStatistics.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

using Field = velmor::world::Field<VelmorArmor>;
using Kind = velmor::world::FieldKind;
using A = VelmorArmor;
using velmor::world::kCloneCopy;
using velmor::world::kNoCopy;

// Armour's attributes after the item's, in the order they are written. The library record and a
// clone take the armour values and the shield's settings; the catalogue entry is the entity's to
// copy, and whether the shield has broken down only a clone takes.
const Field kArmourFields[] = {
    {"CatalogueCategory", &A::CatalogueCategory, Kind::kText, 0, nullptr, {}, kNoCopy},
    {"CatalogueName", &A::CatalogueName, Kind::kText, 0, nullptr, {}, kNoCopy},
    {"FrontArmor_Blunt", &A::FrontArmor_Blunt, Kind::kInt},
    {"FrontArmor_Edged", &A::FrontArmor_Edged, Kind::kInt},
    {"FrontArmor_Energy", &A::FrontArmor_Energy, Kind::kInt},
    {"FrontArmor_Explosive", &A::FrontArmor_Explosive, Kind::kInt},
    {"FrontArmor_Incendiary", &A::FrontArmor_Incendiary, Kind::kInt},
    {"FrontArmor_Projectile", &A::FrontArmor_Projectile, Kind::kInt},
    {"RearArmor_Blunt", &A::RearArmor_Blunt, Kind::kInt},
    {"RearArmor_Edged", &A::RearArmor_Edged, Kind::kInt},
    {"RearArmor_Energy", &A::RearArmor_Energy, Kind::kInt},
    {"RearArmor_Explosive", &A::RearArmor_Explosive, Kind::kInt},
    {"RearArmor_Incendiary", &A::RearArmor_Incendiary, Kind::kInt},
    {"RearArmor_Projectile", &A::RearArmor_Projectile, Kind::kInt},
    {"HasPersonalShield", &A::HasPersonalShield, Kind::kTrueFalse},
    {"PersonalShieldSize", &A::PersonalShieldSize, Kind::kFloat},
    {"PersonalShieldBrushCategory", &A::PersonalShieldBrushCategory, Kind::kText},
    {"PersonalShieldBrushName", &A::PersonalShieldBrushName, Kind::kText},
    {"PersonalShieldOpenSound", &A::PersonalShieldOpenSound, Kind::kText},
    {"PersonalShieldCloseSound", &A::PersonalShieldCloseSound, Kind::kText},
    {"PersonalShieldHitSound", &A::PersonalShieldHitSound, Kind::kText},
    {"PersonalShieldHitParticleEffectCategory", &A::PersonalShieldHitParticleEffectCategory,
     Kind::kText},
    {"PersonalShieldHitParticleEffectName", &A::PersonalShieldHitParticleEffectName, Kind::kText},
    {"PersonalShieldDamageCapacityTotal", &A::PersonalShieldDamageCapacityTotal, Kind::kInt},
    {"PersonalShieldDamageCapacityRemaining", &A::PersonalShieldDamageCapacityRemaining,
     Kind::kInt},
    {"PersonalShieldEnergyCapacity", &A::PersonalShieldEnergyCapacity, Kind::kInt},
    {"PersonalShieldEnergyReserves", &A::PersonalShieldEnergyReserves, Kind::kInt},
    {"PersonalShieldEnergyCostPerTurn", &A::PersonalShieldEnergyCostPerTurn, Kind::kInt},
    {"PersonalShieldDisabled", &A::PersonalShieldDisabled, Kind::kInt, 0, nullptr, {}, kCloneCopy},
};

// The shield sphere made at the shield size and painted with the shield brush; null without an
// engine.
std::shared_ptr<Velmor3DMesh> MakeShieldSphere(const VelmorArmor& armor) {
  if (!VelmorGame::GraphicsEngine) return nullptr;
  auto sphere =
      VelmorGame::GraphicsEngine->CreateSphere(armor.PersonalShieldSize, 32, 32, "PersonalShield");
  if (!sphere) return nullptr;
  // A brush that is not found leaves the sphere unpainted but still usable.
  if (auto brush = VelmorBrushLibraryIndex::GetBrush(armor.PersonalShieldBrushCategory,
                                                     armor.PersonalShieldBrushName)) {
    sphere->Paint_Paint(brush, 0);
  }
  sphere->DisableShadowCasting();
  return sphere;
}

}  // namespace

// Runs once per object. The flag is set before the lookup, so armour without a catalogue entry is
// not looked up again either. One of the two catalogue names is enough to try the library.
int VelmorArmor::ConfirmStatsFromLibrary() {
  if (StatsConfirmed == 1) return 0;
  StatsConfirmed = 1;
  if (!CatalogueCategory.empty() || !CatalogueName.empty())
    VelmorArmorStatistics::CheckArmorAgainstLibrary(*this, CatalogueCategory, CatalogueName);
  return 0;
}

// Disabled armour only has its Hidden flag cleared; its meshes stay out of sight. Hide has no such
// condition.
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
  // Takes one turn's energy from the reserves, or breaks the shield down when they cannot cover
  // it. With reserves of 5 and a cost of 2, two calls leave 3 and then 1; the third finds 1 too
  // little, disables the shield and leaves that 1 unspent. Reserves equal to the cost are still
  // enough.
  if (HasPersonalShield != 1 || PersonalShieldDisabled == 1) return 0;
  if (PersonalShieldEnergyReserves < PersonalShieldEnergyCostPerTurn) {
    PersonalShieldDisabled = 1;
    if (PersonalShield) PersonalShield->Close();
    return 0;
  }
  PersonalShieldEnergyReserves -= PersonalShieldEnergyCostPerTurn;
  return 0;
}

// The shield absorbs damage until its capacity reaches zero. With 10 left, a hit of 4 leaves 6 and
// plays the hit; a further 6 leaves 0, which already breaks it down. The capacity may end below
// zero, and the damage beyond it is not reported back, since the result is 0 either way.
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

// Gives the shield its body only while it can still take damage: not broken down and with capacity
// left.
int VelmorArmor::EnablePersonalShield(const std::shared_ptr<VelmorActor>& wearer) {
  if (HasPersonalShield == 1 && PersonalShieldDisabled == 0 &&
      PersonalShieldDamageCapacityRemaining > 0 && PersonalShield) {
    PersonalShield->EnableShieldBody(wearer);
  }
  return 0;
}

// Does not ask for remaining capacity as EnablePersonalShield does, so the body can be taken away
// whatever the capacity is. A shield that has broken down was already closed by
// RunDownPersonalShield or TakeDamage.
int VelmorArmor::DisablePersonalShield(const std::shared_ptr<VelmorActor>& wearer) {
  if (HasPersonalShield == 1 && PersonalShieldDisabled == 0 && PersonalShield)
    PersonalShield->DisableShieldBody(wearer);
  return 0;
}

// Refills both stores to their totals. PersonalShieldDisabled is left as it is, so this alone does
// not bring a broken-down shield back.
int VelmorArmor::RechargePersonalShield() {
  if (HasPersonalShield != 1 || !PersonalShield) return 0;
  PersonalShieldDamageCapacityRemaining = PersonalShieldDamageCapacityTotal;
  PersonalShieldEnergyReserves = PersonalShieldEnergyCapacity;
  return 0;
}

// ---- Equipment and life cycle ----

int VelmorArmor::Equip(const std::shared_ptr<VelmorActor>& actor) {
  // Without an actor the tutorial is not told either. The armour must already be owned by a
  // shared_ptr here, because shared_from_this throws otherwise.
  if (!actor) return 0;
  VelmorTutorialSystem::ArmorEquipped();
  return actor->EquipArmor(std::static_pointer_cast<VelmorArmor>(shared_from_this()));
}

// The actor is asked to take off its armour without being told which one, so call this on the
// armour it is wearing.
int VelmorArmor::Unequip(const std::shared_ptr<VelmorActor>& actor, int flag) {
  return actor ? actor->UnEquipArmor(flag) : 0;
}

int VelmorArmor::PreloadResources(int flag) {
  // Loading ahead is pointless once the armour is instantiated. The library check comes before the
  // loading because the shield's size, brush, sounds and effect can come from the library record.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  ConfirmStatsFromLibrary();
  VelmorInventoryEntity::PreloadResources(flag);
  if (!PersonalShield) return 0;
  // Held aside until Instantiate takes it over; null when there is no graphics engine, in which
  // case Instantiate tries again.
  PersonalShield->Mesh_Preload = MakeShieldSphere(*this);
  if (VelmorSoundEngine* sound = VelmorGame::SoundEngine.get()) {
    if (!PersonalShieldOpenSound.empty())
      PersonalShield->OpenSound = sound->LoadSoundSample(PersonalShieldOpenSound);
    if (!PersonalShieldCloseSound.empty())
      PersonalShield->CloseSound = sound->LoadSoundSample(PersonalShieldCloseSound);
    if (!PersonalShieldHitSound.empty())
      PersonalShield->HitSound = sound->LoadSoundSample(PersonalShieldHitSound);
  }
  // An effect that is already loaded is kept, and both its category and its name are needed to
  // find one.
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
  // Uses the sphere made by PreloadResources, or makes one now when there was no preload. The
  // preload pointer is then cleared, so that only Mesh refers to the sphere.
  shield.Mesh = shield.Mesh_Preload ? shield.Mesh_Preload : MakeShieldSphere(*this);
  shield.Mesh_Preload.reset();
  if (shield.Mesh) {
    shield.Mesh->DisableShadowCasting();
    shield.Mesh->SetPosition(XPos, YPos, ZPos);
    if (BaseMesh) shield.Mesh->SetParent(BaseMesh.get());
    // Set after the parent, so that the zero position places the sphere on the armour's mesh and
    // moves along with it.
    shield.Mesh->SetPosition(0.0f, 0.0f, 0.0f);
    shield.Mesh->SetScale(1.0f, 1.0f, 1.0f);
    shield.Mesh->DisableOverlay();
    // The sphere starts switched off; instantiating the armour does not by itself show the shield.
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
  // The map is keyed by file name, so a sound used for both opening and closing is listed once.
  // Empty names are skipped.
  for (const std::string* file :
       {&PersonalShieldOpenSound, &PersonalShieldCloseSound, &PersonalShieldHitSound}) {
    if (!file->empty()) resources[*file] = *file;
  }
  return 0;
}

// ---- File ----

void VelmorArmor::CopyRecordValuesTo(VelmorArmor& to) const {
  // Copies values only, following the table's copy rules: the target keeps its own catalogue entry
  // and its own broken-down state, and no shield object is made for it.
  velmor::world::CopyFields(*this, to, kArmourFields, velmor::world::kRecordCopy);
}

int VelmorArmor::SaveEntitySpecificsToNode(xmlNode* node) {
  VelmorInventoryEntity::SaveEntitySpecificsToNode(node);
  velmor::world::SaveFields(node, *this, kArmourFields);
  return 0;
}

int VelmorArmor::LoadEntitySpecificsFromNode(xmlNode* node) {
  VelmorInventoryEntity::LoadEntitySpecificsFromNode(node);
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kArmourFields);
  // Must follow LoadFields, which supplies both the flag and the size used here. The shield object
  // itself is not saved, only its settings, so loading has to make it; one that already exists is
  // kept.
  if (HasPersonalShield == 1 && !PersonalShield)
    PersonalShield = VelmorPersonalShield::Create(PersonalShieldSize);
  return 0;
}

int VelmorArmor::CloneEntitySpecifics(VelmorEntity& target) {
  VelmorInventoryEntity::CloneEntitySpecifics(target);
  auto* armor = dynamic_cast<VelmorArmor*>(&target);
  // A target of another kind keeps just the base item's values.
  if (!armor) return 0;
  velmor::world::CopyFields(*this, *armor, kArmourFields, kCloneCopy);
  // The clone gets a shield of its own instead of sharing this one, so closing or destroying one
  // leaves the other alone. Its sphere is made when the clone itself is preloaded or instantiated.
  if (PersonalShield) armor->PersonalShield = VelmorPersonalShield::Create(PersonalShieldSize);
  return 0;
}
