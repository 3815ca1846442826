// Script text comes with levels, missions and mods: run each input as a chunk in a fresh machine
// with the game's safe library and its memory cap, as a level's script runs. A time budget checked
// by a count hook ends scripts that would loop for ever; the pattern matcher, which the hook cannot
// stop, ends itself when a call has spent its step budget.
#include <lua5.1/lua.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

constexpr int kHookEvery = 1000;
// A budget of time rather than of instructions: one instruction may be a library call that copies
// a megabyte.
constexpr auto kBudget = std::chrono::seconds(1);
constexpr std::size_t kMemoryCap = std::size_t{64} << 20;

std::chrono::steady_clock::time_point g_started;

void CheckBudget(lua_State* L, lua_Debug*) {
  if (std::chrono::steady_clock::now() - g_started > kBudget) luaL_error(L, "time budget spent");
}

int Nothing(lua_State*) {
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Scripts cannot read the standard input; should one find a way, it must not wait for a terminal.
  static const bool quietInput = std::freopen("/dev/null", "r", stdin) != nullptr;
  (void)quietInput;
  VelmorScriptManager::SetMemoryCap(kMemoryCap);
  auto vm = VelmorScriptManager::CreateVM();
  lua_State* L = vm->LuaVM;
  // The harness's own hook must stay, and printing only slows the run down.
  lua_getglobal(L, "debug");
  lua_pushnil(L);
  lua_setfield(L, -2, "sethook");
  lua_pop(L, 1);
  lua_pushcfunction(L, Nothing);
  lua_setglobal(L, "print");
  g_started = std::chrono::steady_clock::now();
  lua_sethook(L, CheckBudget, LUA_MASKCOUNT, kHookEvery);
  (void)vm->RunLuaScriptFromString(std::string(reinterpret_cast<const char*>(data), size));
  vm->Destroy();
  return 0;
}
