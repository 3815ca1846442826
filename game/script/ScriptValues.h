#pragma once
// Conversions shared by the value readers: total, and free of undefined casts for any double.

#include <lua5.1/lua.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"

namespace velmor::script {

// Truncated toward zero and clamped to the Int range; NaN gives 0.
inline int DoubleToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// Whether the `size` bytes at `a` and `b` are the same; for the short texts of names, in a few
// word compares (the last word overlapping the one before) and without a library call.
inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  auto same = [&](std::size_t at, auto word) {
    decltype(word) x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return x == y;
  };
  if (size >= sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t))
      if (!same(at, std::uint64_t{})) return false;
    return same(size - sizeof(std::uint64_t), std::uint64_t{});
  }
  if (size >= sizeof(std::uint32_t))
    return same(0, std::uint32_t{}) && same(size - sizeof(std::uint32_t), std::uint32_t{});
  for (std::size_t at = 0; at < size; ++at)
    if (a[at] != b[at]) return false;
  return true;
}

inline float DoubleToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

inline int ToInteger(lua_State* L, int index) {
  return DoubleToInt(static_cast<double>(lua_tonumber(L, index)));
}

inline float ToFloat(lua_State* L, int index) {
  return DoubleToFloat(static_cast<double>(lua_tonumber(L, index)));
}

inline int ToBoolean(lua_State* L, int index) {
  return lua_toboolean(L, index) ? 1 : 0;
}

// Bytes of a string or number (a number is converted in its stack slot, as Lua does); empty text
// for anything else.
inline std::string ToText(lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
  size_t size = 0;
  const char* text = lua_tolstring(L, index, &size);
  return text ? std::string(text, size) : std::string();
}

// An error value as text without allocating inside the state: strings as they are, numbers as Lua
// writes them, and a description for other kinds (an error with no text must still read as one).
inline std::string ErrorValueText(lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type == LUA_TSTRING) {
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    if (size == 0) return "(empty error message)";
    return std::string(text, size);
  }
  if (type == LUA_TNUMBER) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT,
                  static_cast<double>(lua_tonumber(L, index)));
    return buffer;
  }
  return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

inline std::shared_ptr<VelmorScriptableObject> ToObject(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TLIGHTUSERDATA) return nullptr;
  auto handle = reinterpret_cast<std::intptr_t>(lua_touserdata(L, index));
  return VelmorScriptableObject::FromIntHandle(static_cast<long long>(handle));
}

}  // namespace velmor::script
