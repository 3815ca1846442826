/*
 * Binds several small services to scripts: showing newly discovered actors, account and update
 * checks, weapon ammunition and achievements. Calls without arguments go through the ready
 * wrappers, while the weapon handlers read the weapon object first and then its new setting.
 * Achievements take an extra step: ActivateAchievement asks CodeMatches whether the code fits the
 * running script and the achievement's name before anything is activated. Each Lua_Init registers
 * its names, then runs its binding script.
 */
#include "game/script/bindings/VelmorServiceBindings.h"

#include <memory>

#include "game/script/bindings/BindingCall.h"
#include "game/shell/services/VelmorAchievementSystem.h"
#include "game/shell/services/VelmorUpdateManager.h"
#include "game/shell/services/VelmorUserAccountManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/items/VelmorWeapon.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::BooleanResult;
using velmor::script::Register;

namespace {

// Serves each weapon setter that takes one int; Op is a pointer to a member function, so it is
// called on the weapon the script passed. The value goes on as given, with no limit applied here.
template <int (VelmorWeapon::*Op)(int)>
int WeaponInt(BindingCall& call) {
  auto weapon = call.Object<VelmorWeapon>("weapon");
  const int value = call.Int();
  call.Done();
  ((*weapon).*Op)(value);
  return 0;
}

// Separate from WeaponInt because the script passes a Boolean here, which is read with Bool and
// not with Int.
int WeaponSetUsesAmmo(BindingCall& call) {
  auto weapon = call.Object<VelmorWeapon>("weapon");
  const int flag = call.Bool();
  call.Done();
  weapon->SetUsesAmmo(flag);
  return 0;
}

int WeaponSetAmmoClass(BindingCall& call) {
  auto weapon = call.Object<VelmorWeapon>("weapon");
  const std::string ammoClass = call.Text();
  call.Done();
  weapon->SetAmmoClass(ammoClass);
  return 0;
}

// The script file comes from the machine at the moment of the call and not from the script's
// arguments. The same name and code can therefore match in one script and fail in another. A
// mismatch returns 0 just as a match does, so the script cannot tell them apart.
int ActivateAchievement(BindingCall& call) {
  const std::string name = call.Text();
  const std::string code = call.Text();
  call.Done();
  if (Lua_VelmorAchievementSystem::CodeMatches(call.Machine().GetCurrentScriptFilename(), name,
                                               code)) {
    VelmorAchievementSystem::Activate(name, code);
  }
  return 0;
}

}  // namespace

// Compares the code with letters taken from the file and the name. For "Scripts/Harbor.lua" and
// "Victory", the base shrinks to "Scripts/Harbor" and then to "Harbor", so the code must begin
// with H, r, V and y: "HrVy". The comparison is case-sensitive, so "hrvy" fails.
bool Lua_VelmorAchievementSystem::CodeMatches(const std::string& scriptFile,
                                              const std::string& name, const std::string& code) {
  // The file's name without its last four characters (".lua") and its folder.
  std::string base = scriptFile.size() >= 4 ? scriptFile.substr(0, scriptFile.size() - 4) : "";
  if (const auto slash = base.find_last_of('/'); slash != std::string::npos) {
    base = base.substr(slash + 1);
  }
  // Must come before the comparison: front and back are undefined on an empty string, and the code
  // is read up to index 3. A script file name of four characters or fewer leaves an empty base and
  // so never matches.
  if (base.empty() || name.empty() || code.size() < 4) return false;
  return code[0] == base.front() && code[1] == base.back() && code[2] == name.front() &&
         code[3] == name.back();
}

int Lua_VelmorNewlyDiscoveredActor::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorNewlyDiscoveredActor_ShowNext", Action<&VelmorNewlyDiscoveredActor::ShowNext>>(
      machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/NewlyDiscoveredActor.lua");
  return 0;
}

int Lua_VelmorUserAccountManager::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorUserAccountManager_IsUserAdmin",
           BooleanResult<&VelmorUserAccountManager::CheckIsUserAdmin>>(machine);
  Register<"VelmorUserAccountManager_IsNetFramework2Installed",
           BooleanResult<&VelmorUserAccountManager::CheckIsNetFramework2Installed>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/UserAccountManager.lua");
  return 0;
}

int Lua_VelmorUpdateManager::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorUpdateManager_UpdateNow", Action<&VelmorUpdateManager::UpdateNow>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/UpdateManager.lua");
  return 0;
}

// Both ammunition counts share the WeaponInt template; the other two setters need a Boolean and a
// text.
int Lua_VelmorWeapon::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorWeapon_SetCurrentAmmo", WeaponInt<&VelmorWeapon::SetCurrentAmmo>>(machine);
  Register<"VelmorWeapon_SetMaximumAmmo", WeaponInt<&VelmorWeapon::SetMaximumAmmo>>(machine);
  Register<"VelmorWeapon_SetUsesAmmo", WeaponSetUsesAmmo>(machine);
  Register<"VelmorWeapon_SetAmmoClass", WeaponSetAmmoClass>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Weapon.lua");
  return 0;
}

int Lua_VelmorAchievementSystem::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorAchievementSystem_Activate", ActivateAchievement>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/AchievementSystem.lua");
  return 0;
}

// None of the five types keeps anything of its own, so their Shutdown functions only report 0.
int Lua_VelmorNewlyDiscoveredActor::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorUserAccountManager::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorUpdateManager::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorWeapon::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorAchievementSystem::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
