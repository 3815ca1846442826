#include "game/script/ScriptPatterns.h"

#include <lua5.1/lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstring>

// These functions are called by scripts and raise Lua errors (longjmp), also from deep inside the
// matcher: nothing in their frames may have a destructor.
//
// Patterns are read as zero-terminated text, as Lua 5.1 reads them: every Lua string ends in a
// zero byte, so the matcher never reads past a pattern, and a pattern stops at its first zero byte.

namespace velmor::script {

namespace {

constexpr std::size_t kMaxPatternLength = 256;
constexpr int kMaxPatternQuantifiers = 32;
constexpr std::size_t kMaxMatchSubject = std::size_t{1} << 20;
constexpr int kMaxCaptures = 32;
constexpr char kEscape = '%';
// Capture lengths that are no lengths: still open, or a position capture "()".
constexpr std::ptrdiff_t kOpenCapture = -1;
constexpr std::ptrdiff_t kPositionCapture = -2;

struct Capture {
  const char* start;
  std::ptrdiff_t length;
};

struct Matcher {
  lua_State* L;
  const char* subject;
  const char* subjectEnd;
  long long stepsLeft;
  int level;  // captures opened so far
  Capture captures[kMaxCaptures];
};

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

void Charge(Matcher& m, long long steps) {
  m.stepsLeft -= steps;
  if (m.stepsLeft < 0) {
    luaL_error(m.L, "pattern too complex (more than %d matching steps)",
               static_cast<int>(kPatternStepBudget));
  }
}

// Quantifiers a pattern holds: '*', '+', '-' and '?' outside escapes and character sets.
int CountQuantifiers(const char* p, std::size_t size) {
  int count = 0;
  std::size_t i = 0;
  while (i < size) {
    const char c = p[i];
    if (c == kEscape) {
      i += 2;
    } else if (c == '[') {
      ++i;
      if (i < size && p[i] == '^') ++i;
      // A ']' right at the start of a set is one of its characters.
      if (i < size && p[i] == ']') ++i;
      while (i < size && p[i] != ']') i += p[i] == kEscape ? 2 : 1;
      ++i;
    } else {
      if (c == '*' || c == '+' || c == '-' || c == '?') ++count;
      ++i;
    }
  }
  return count;
}

// The bounds every matching call keeps, checked before it matches.
void CheckLimits(lua_State* L, std::size_t subjectSize, const char* pattern,
                 std::size_t patternSize) {
  if (subjectSize > kMaxMatchSubject) {
    luaL_error(L, "string too long to match (more than %d bytes)",
               static_cast<int>(kMaxMatchSubject));
  }
  if (patternSize > kMaxPatternLength) {
    luaL_error(L, "pattern too long (more than %d characters)",
               static_cast<int>(kMaxPatternLength));
  }
  if (CountQuantifiers(pattern, patternSize) > kMaxPatternQuantifiers) {
    luaL_error(L, "pattern too complex (more than %d quantifiers)", kMaxPatternQuantifiers);
  }
}

// Whether c is in the class of the letter after a '%'. An upper-case class letter is the
// complement of its lower-case class; any other character stands for itself.
bool InClass(unsigned char c, unsigned char letter) {
  bool in = false;
  switch (std::tolower(letter)) {
    case 'a':
      in = std::isalpha(c) != 0;
      break;
    case 'c':
      in = std::iscntrl(c) != 0;
      break;
    case 'd':
      in = std::isdigit(c) != 0;
      break;
    case 'l':
      in = std::islower(c) != 0;
      break;
    case 'p':
      in = std::ispunct(c) != 0;
      break;
    case 's':
      in = std::isspace(c) != 0;
      break;
    case 'u':
      in = std::isupper(c) != 0;
      break;
    case 'w':
      in = std::isalnum(c) != 0;
      break;
    case 'x':
      in = std::isxdigit(c) != 0;
      break;
    case 'z':
      in = c == 0;
      break;
    default:
      return letter == c;
  }
  return std::isupper(letter) != 0 ? !in : in;
}

// Whether c is in the set that opens at `open` ('[') and closes at `close` (its ']').
bool InSet(unsigned char c, const char* open, const char* close) {
  const char* p = open + 1;
  const bool negated = *p == '^';
  if (negated) ++p;
  for (; p < close; ++p) {
    if (*p == kEscape) {
      ++p;
      if (InClass(c, Byte(*p))) return !negated;
    } else if (p[1] == '-' && p + 2 < close) {
      if (Byte(p[0]) <= c && c <= Byte(p[2])) return !negated;
      p += 2;
    } else if (Byte(*p) == c) {
      return !negated;
    }
  }
  return negated;
}

// Where the single-character item at p ends (just past its class or set).
const char* ItemEnd(Matcher& m, const char* p) {
  const char first = *p++;
  if (first == kEscape) {
    if (*p == '\0') luaL_error(m.L, "malformed pattern (ends with '%%')");
    return p + 1;
  }
  if (first == '[') {
    if (*p == '^') ++p;
    // The first character, even a ']', is a member: the set ends at a later ']'.
    do {
      if (*p == '\0') luaL_error(m.L, "malformed pattern (missing ']')");
      const char member = *p++;
      if (member == kEscape && *p != '\0') ++p;
    } while (*p != ']');
    return p + 1;
  }
  return p;
}

// Whether the single-character item from p to end takes c.
bool ItemTakes(unsigned char c, const char* p, const char* end) {
  switch (*p) {
    case '.':
      return true;
    case kEscape:
      return InClass(c, Byte(p[1]));
    case '[':
      return InSet(c, p, end - 1);
    default:
      return Byte(*p) == c;
  }
}

bool TakesAt(const Matcher& m, const char* s, const char* p, const char* end) {
  return s < m.subjectEnd && ItemTakes(Byte(*s), p, end);
}

const char* MatchHere(Matcher& m, const char* s, const char* p);

// Item p..end repeated as often as it goes, then as few times as the rest needs.
const char* MatchGreedy(Matcher& m, const char* s, const char* p, const char* end) {
  std::ptrdiff_t count = 0;
  while (TakesAt(m, s + count, p, end)) ++count;
  Charge(m, count);
  for (; count >= 0; --count) {
    if (const char* e = MatchHere(m, s + count, end + 1)) return e;
  }
  return nullptr;
}

// Item p..end repeated as few times as the rest needs.
const char* MatchLazy(Matcher& m, const char* s, const char* p, const char* end) {
  for (;;) {
    if (const char* e = MatchHere(m, s, end + 1)) return e;
    if (!TakesAt(m, s, p, end)) return nullptr;
    ++s;
  }
}

const char* OpenCapture(Matcher& m, const char* s, const char* p, std::ptrdiff_t kind) {
  if (m.level >= kMaxCaptures) luaL_error(m.L, "too many captures");
  m.captures[m.level] = Capture{s, kind};
  ++m.level;
  const char* e = MatchHere(m, s, p);
  if (!e) --m.level;
  return e;
}

const char* CloseCapture(Matcher& m, const char* s, const char* p) {
  int open = m.level - 1;
  while (open >= 0 && m.captures[open].length != kOpenCapture) --open;
  if (open < 0) luaL_error(m.L, "invalid pattern capture");
  m.captures[open].length = s - m.captures[open].start;
  const char* e = MatchHere(m, s, p);
  if (!e) m.captures[open].length = kOpenCapture;
  return e;
}

// %b xy: from an x at s to its balancing y.
const char* MatchBalanced(Matcher& m, const char* s, const char* pair) {
  if (pair[0] == '\0' || pair[1] == '\0') luaL_error(m.L, "unbalanced pattern");
  if (s >= m.subjectEnd || *s != pair[0]) return nullptr;
  int depth = 1;
  for (const char* at = s + 1; at < m.subjectEnd; ++at) {
    if (*at == pair[1]) {
      if (--depth == 0) {
        Charge(m, at - s);
        return at + 1;
      }
    } else if (*at == pair[0]) {
      ++depth;
    }
  }
  Charge(m, m.subjectEnd - s);
  return nullptr;
}

// %1-%9: the text an earlier capture took, again.
const char* MatchBackReference(Matcher& m, const char* s, char digit) {
  const int index = digit - '1';
  if (index < 0 || index >= m.level || m.captures[index].length == kOpenCapture)
    luaL_error(m.L, "invalid capture index");
  const Capture& capture = m.captures[index];
  // A position capture holds no text: nothing repeats it.
  if (capture.length < 0) return nullptr;
  const auto length = static_cast<std::size_t>(capture.length);
  Charge(m, capture.length / 8);
  if (static_cast<std::size_t>(m.subjectEnd - s) < length) return nullptr;
  if (std::memcmp(capture.start, s, length) != 0) return nullptr;
  return s + length;
}

// %f[set]: where the character before s is outside the set and the one at s inside it (the
// subject's start and end count as zero bytes).
const char* MatchFrontier(Matcher& m, const char* s, const char* set, const char* end) {
  const unsigned char before = s == m.subject ? 0 : Byte(s[-1]);
  const unsigned char here = s < m.subjectEnd ? Byte(*s) : 0;
  if (InSet(before, set, end - 1) || !InSet(here, set, end - 1)) return nullptr;
  return s;
}

// The end of the match of pattern p at s, or null. Recurses only to a later item of the pattern,
// so its depth stays below the pattern's length.
const char* MatchHere(Matcher& m, const char* s, const char* p) {
  for (;;) {
    Charge(m, 1);
    switch (*p) {
      case '\0':
        return s;
      case '(':
        if (p[1] == ')') return OpenCapture(m, s, p + 2, kPositionCapture);
        return OpenCapture(m, s, p + 1, kOpenCapture);
      case ')':
        return CloseCapture(m, s, p + 1);
      case '$':
        if (p[1] == '\0') return s == m.subjectEnd ? s : nullptr;
        break;  // elsewhere a '$' is itself
      case kEscape:
        if (p[1] == 'b') {
          s = MatchBalanced(m, s, p + 2);
          if (!s) return nullptr;
          p += 4;
          continue;
        }
        if (p[1] == 'f') {
          p += 2;
          if (*p != '[') luaL_error(m.L, "missing '[' after '%%f' in pattern");
          const char* end = ItemEnd(m, p);
          if (!MatchFrontier(m, s, p, end)) return nullptr;
          p = end;
          continue;
        }
        if (std::isdigit(Byte(p[1])) != 0) {
          s = MatchBackReference(m, s, p[1]);
          if (!s) return nullptr;
          p += 2;
          continue;
        }
        break;  // a class
      default:
        break;
    }
    // One single-character item and what follows it.
    const char* end = ItemEnd(m, p);
    const bool takes = TakesAt(m, s, p, end);
    switch (*end) {
      case '?':
        if (takes) {
          if (const char* e = MatchHere(m, s + 1, end + 1)) return e;
        }
        p = end + 1;
        continue;
      case '*':
        return MatchGreedy(m, s, p, end);
      case '+':
        return takes ? MatchGreedy(m, s + 1, p, end) : nullptr;
      case '-':
        return MatchLazy(m, s, p, end);
      default:
        if (!takes) return nullptr;
        ++s;
        p = end;
        continue;
    }
  }
}

void StartMatcher(Matcher& m, lua_State* L, const char* subject, std::size_t size) {
  m.L = L;
  m.subject = subject;
  m.subjectEnd = subject + size;
  m.stepsLeft = kPatternStepBudget;
  m.level = 0;
}

// Pushes capture i of the match s..e; with no captures, capture 0 is the whole match.
void PushCapture(Matcher& m, int i, const char* s, const char* e) {
  if (i >= m.level) {
    if (i != 0) luaL_error(m.L, "invalid capture index");
    lua_pushlstring(m.L, s, static_cast<std::size_t>(e - s));
    return;
  }
  const Capture& capture = m.captures[i];
  if (capture.length == kOpenCapture) luaL_error(m.L, "unfinished capture");
  if (capture.length == kPositionCapture) {
    lua_pushinteger(m.L, capture.start - m.subject + 1);
  } else {
    lua_pushlstring(m.L, capture.start, static_cast<std::size_t>(capture.length));
  }
}

// Pushes every capture (the whole match when there are none and s is given); returns how many.
int PushCaptures(Matcher& m, const char* s, const char* e) {
  const int count = m.level == 0 && s ? 1 : m.level;
  luaL_checkstack(m.L, count, "too many captures");
  for (int i = 0; i < count; ++i) PushCapture(m, i, s, e);
  return count;
}

// A position from a script (negative counts from the end) as a zero-based offset in 0..size.
std::size_t StartOffset(lua_Integer position, std::size_t size) {
  const auto length = static_cast<lua_Integer>(size);
  if (position < 0) position += length + 1;
  if (position <= 0) return 0;
  return position - 1 > length ? size : static_cast<std::size_t>(position - 1);
}

// Without one of these before its first zero byte a pattern is plain text.
bool HasSpecials(const char* pattern) {
  return std::strpbrk(pattern, "^$*+?.([%-") != nullptr;
}

const char* FindPlain(const char* s, std::size_t size, const char* text, std::size_t textSize) {
  if (textSize == 0) return s;
  if (textSize > size) return nullptr;
  const char* last = s + (size - textSize);
  for (const char* at = s; at <= last; ++at) {
    at =
        static_cast<const char*>(std::memchr(at, text[0], static_cast<std::size_t>(last - at) + 1));
    if (!at) return nullptr;
    if (std::memcmp(at + 1, text + 1, textSize - 1) == 0) return at;
  }
  return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
  std::size_t size = 0, patternSize = 0;
  const char* s = luaL_checklstring(L, 1, &size);
  const char* p = luaL_checklstring(L, 2, &patternSize);
  CheckLimits(L, size, p, patternSize);
  const std::size_t init = StartOffset(luaL_optinteger(L, 3, 1), size);
  if (find && (lua_toboolean(L, 4) != 0 || !HasSpecials(p))) {
    if (const char* at = FindPlain(s + init, size - init, p, patternSize)) {
      lua_pushinteger(L, at - s + 1);
      lua_pushinteger(L, at - s + static_cast<lua_Integer>(patternSize));
      return 2;
    }
    lua_pushnil(L);
    return 1;
  }
  Matcher m;
  StartMatcher(m, L, s, size);
  const bool anchored = *p == '^';
  if (anchored) ++p;
  const char* from = s + init;
  for (;;) {
    m.level = 0;
    if (const char* e = MatchHere(m, from, p)) {
      if (!find) return PushCaptures(m, from, e);
      lua_pushinteger(L, from - s + 1);
      lua_pushinteger(L, e - s);
      return PushCaptures(m, nullptr, nullptr) + 2;
    }
    if (anchored || from >= m.subjectEnd) break;
    ++from;
  }
  lua_pushnil(L);
  return 1;
}

// The iterator gmatch returns; its upvalues are the subject, the pattern (both checked when gmatch
// made it) and the offset to go on from.
int GmatchStep(lua_State* L) {
  std::size_t size = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &size);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  const lua_Integer next = lua_tointeger(L, lua_upvalueindex(3));
  if (next < 0 || next > static_cast<lua_Integer>(size)) return 0;
  Matcher m;
  StartMatcher(m, L, s, size);
  for (const char* from = s + next; from <= m.subjectEnd; ++from) {
    m.level = 0;
    if (const char* e = MatchHere(m, from, p)) {
      // An empty match moves on by one, or the same empty match would come back for ever.
      lua_pushinteger(L, (e - s) + (e == from ? 1 : 0));
      lua_replace(L, lua_upvalueindex(3));
      return PushCaptures(m, from, e);
    }
  }
  return 0;
}

// Adds the replacement text (argument 3: a string or a number) for the match s..e: "%0" is the
// match, "%1"-"%9" its captures, '%' and any other character that character.
void AddTemplate(Matcher& m, luaL_Buffer* b, const char* s, const char* e) {
  std::size_t size = 0;
  const char* text = lua_tolstring(m.L, 3, &size);
  // Expanding a long template for every match of a long subject is work too: its text is copied
  // cheaply, each capture it names costs a step.
  Charge(m, static_cast<long long>(size / 16));
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] != kEscape) {
      luaL_addchar(b, text[i]);
      continue;
    }
    // A '%' at the very end takes the string's terminating zero byte, as Lua 5.1 does.
    ++i;
    const unsigned char c = Byte(text[i]);
    if (std::isdigit(c) == 0) {
      luaL_addchar(b, text[i]);
    } else if (c == '0') {
      luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
    } else {
      Charge(m, 1);
      PushCapture(m, c - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

// Adds the replacement of the match s..e: from the template, the function's result or the table's
// value for the first capture; false or nil keeps the match.
void AddReplacement(Matcher& m, luaL_Buffer* b, const char* s, const char* e, int kind) {
  lua_State* L = m.L;
  if (kind == LUA_TNUMBER || kind == LUA_TSTRING) {
    AddTemplate(m, b, s, e);
    return;
  }
  if (kind == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int count = PushCaptures(m, s, e);
    lua_call(L, count, 1);
  } else {
    PushCapture(m, 0, s, e);
    lua_gettable(L, 3);
  }
  if (lua_toboolean(L, -1) == 0) {
    lua_pop(L, 1);
    lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
  } else if (lua_isstring(L, -1) == 0) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

}  // namespace

int PatternFind(lua_State* L) {
  return FindOrMatch(L, true);
}

int PatternMatch(lua_State* L) {
  return FindOrMatch(L, false);
}

int PatternGmatch(lua_State* L) {
  std::size_t size = 0, patternSize = 0;
  luaL_checklstring(L, 1, &size);
  const char* p = luaL_checklstring(L, 2, &patternSize);
  CheckLimits(L, size, p, patternSize);
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, GmatchStep, 3);
  return 1;
}

int PatternGsub(lua_State* L) {
  std::size_t size = 0, patternSize = 0;
  const char* s = luaL_checklstring(L, 1, &size);
  const char* p = luaL_checklstring(L, 2, &patternSize);
  CheckLimits(L, size, p, patternSize);
  const int kind = lua_type(L, 3);
  const int most = luaL_optint(L, 4, static_cast<int>(size + 1));
  luaL_argcheck(
      L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
      3, "string/function/table expected");
  const bool anchored = *p == '^';
  if (anchored) ++p;
  Matcher m;
  StartMatcher(m, L, s, size);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  int replaced = 0;
  const char* at = s;
  while (replaced < most) {
    m.level = 0;
    const char* e = MatchHere(m, at, p);
    if (e) {
      ++replaced;
      AddReplacement(m, &b, at, e, kind);
    }
    if (e && e > at) {
      at = e;
    } else if (at < m.subjectEnd) {
      luaL_addchar(&b, *at++);
    } else {
      break;
    }
    if (anchored) break;
  }
  luaL_addlstring(&b, at, static_cast<std::size_t>(m.subjectEnd - at));
  luaL_pushresult(&b);
  lua_pushinteger(L, replaced);
  return 2;
}

}  // namespace velmor::script
