// The machines' own pattern matcher: the same results as the library's matcher on the same calls,
// and a script error instead of a stall where matching would take for ever.

#include <lua5.1/lua.hpp>

#include <string>

#include "tests/support/ScriptTestSupport.h"

namespace velmor::test {
namespace {

// Defined in both states: each helper returns one line per call, "true|type:value|..." or
// "false|message", so results and errors compare as text.
constexpr const char* kHarness = R"lua(
function Show(ok, ...)
  local out = { tostring(ok) }
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) .. ':' .. tostring(v)
  end
  return table.concat(out, '|')
end
function Each(s, p)
  local out = {}
  for a, b, c in string.gmatch(s, p) do
    out[#out + 1] = tostring(a) .. ',' .. tostring(b) .. ',' .. tostring(c)
  end
  return table.concat(out, ';')
end
function Joined(...)
  local out = {}
  for i = 1, select('#', ...) do out[i] = tostring((select(i, ...))) end
  return '[' .. table.concat(out, ',') .. ']'
end
function All(s, p, init)
  return table.concat({
    Show(pcall(string.find, s, p, init)),
    Show(pcall(string.match, s, p, init)),
    Show(pcall(Each, s, p)),
    Show(pcall(string.gsub, s, p, '<%0>')),
    Show(pcall(string.gsub, s, p, Joined)),
    Show(pcall(string.gsub, s, p, { a = 'A', l = false, b = 7 })),
  }, '\n')
end
function Gsub(...) return Show(pcall(string.gsub, ...)) end
function Find(...) return Show(pcall(string.find, ...)) end
Bytes = {}
for i = 0, 255 do Bytes[#Bytes + 1] = string.char(i) end
Bytes = table.concat(Bytes)
)lua";

// Holds two Lua states side by side: the machine under test from ScriptTest, and a bare state with
// the library's own string functions. Both run the same expression text, so the library itself
// supplies the expected values and none are written out by hand.
class ScriptPatternTest : public ScriptTest {
 protected:
  void SetUp() override {
    // The base comes first because the machine whose state receives the harness below belongs to
    // it.
    ScriptTest::SetUp();
    stock = luaL_newstate();
    luaL_openlibs(stock);
    // A null expression makes Evaluate run the harness as a plain chunk, and empty text means it
    // loaded. Both states must get the identical text: errors raised through Each can carry the
    // chunk's name and line, and these have to compare equal too.
    ASSERT_EQ(Evaluate(stock, nullptr, kHarness), "");
    ASSERT_EQ(Evaluate(vm->LuaVM, nullptr, kHarness), "");
  }
  void TearDown() override {
    // The bare state belongs to this fixture alone, so it is closed here, before the base takes
    // down the machine.
    lua_close(stock);
    ScriptTest::TearDown();
  }

  // Runs `text`; with an expression, returns its value as text, else the error, if any.
  static std::string Evaluate(lua_State* L, const char* expression, const std::string& text = "") {
    // The prefix turns the expression into an assignment to one global, so Lua keeps only the
    // first of several results. A find that returns 1 and 1048576 therefore reads as "1", and a
    // later result has to be picked out with select.
    const std::string chunk = expression ? std::string("Result = ") + expression : text;
    // The chunk is passed as a C string and would end at a zero byte. The cases therefore spell
    // such bytes as an escaped \0, which Lua decodes only after the text has arrived.
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      // The prefix keeps a failure from ever reading as the empty text that stands for success.
      // The message is copied before the pop because Lua's pointer is only good while the value is
      // on the stack.
      std::string error = std::string("chunk failed: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return error;
    }
    if (!expression) return "";
    // Reached only when the assignment ran, so a value left by an earlier expression is never
    // taken for this one.
    lua_getglobal(L, "Result");
    const char* value = lua_tostring(L, -1);
    // lua_tostring gives text for strings and numbers and null for anything else, so a nil,
    // boolean or table result becomes "(no text)".
    std::string out = value ? value : "(no text)";
    lua_pop(L, 1);
    return out;
  }

  lua_State* stock = nullptr;
};

TEST_F(ScriptPatternTest, GivesTheLibraryMatchersResults) {
  // All passes its third argument to find and match only. In 'hello world' the 'o's are at 5 and
  // 8: a start of 6 finds 8, -3 means position 9 and finds none, and -30 is clamped to the
  // beginning and finds 5. The 32 and 33 nested parentheses lie on either side of Lua 5.1's usual
  // capture limit.
  const char* cases[] = {
      // Plain characters, quantifiers and anchors.
      "All('hello world', 'o')",
      "All('hello world', 'o', 6)",
      "All('hello world', 'o', -3)",
      "All('hello world', 'o', -30)",
      "All('hello world', 'o', 30)",
      "All('hello', '', 10)",
      "All('hello', '', 6)",
      "All('hello', '', 0)",
      "All('', '')",
      "All('', 'x*')",
      "All('hello', 'l+')",
      "All('hello', 'l*')",
      "All('hello', 'x*')",
      "All('hello', '.-l')",
      "All('hello', '.-')",
      "All('hello', 'h?e')",
      "All('hello', 'x?h?e?l*o?')",
      "All('hello', '^h')",
      "All('hello', '^e')",
      "All('hello', 'o$')",
      "All('hello', 'l$')",
      "All('hello', '^$')",
      "All('', '^$')",
      "All('a$b', '$b')",
      "All('a^b^', 'a^')",
      "All('^a^a', '^a')",
      "All('aaa', 'a-$')",
      "All('aaab', 'a-b')",
      "All('[x]', '[')",
      "All('a+b', '+')",
      "All('a.b', '.', 1)",
      "All(12345, 3)",
      // Classes, their complements and unknown escapes, over every byte.
      "All(Bytes, '%a+')",
      "All(Bytes, '%c+')",
      "All(Bytes, '%d+')",
      "All(Bytes, '%l+')",
      "All(Bytes, '%p+')",
      "All(Bytes, '%s+')",
      "All(Bytes, '%u+')",
      "All(Bytes, '%w+')",
      "All(Bytes, '%x+')",
      "All(Bytes, '%z')",
      "All(Bytes, '%A+')",
      "All(Bytes, '%C+')",
      "All(Bytes, '%D+')",
      "All(Bytes, '%L+')",
      "All(Bytes, '%P+')",
      "All(Bytes, '%S+')",
      "All(Bytes, '%U+')",
      "All(Bytes, '%W+')",
      "All(Bytes, '%X+')",
      "All(Bytes, '%Z+')",
      "All('gG%.q', '%g')",
      "All('gG%.q', '%G')",
      "All('gG%.q', '%.')",
      "All('gG%.q', '%%')",
      "All(Bytes, '[\\200-\\255]+')",
      // Sets.
      "All('a_b-c]d^e', '[%a_]+')",
      "All('a1b22c', '[^%d]+')",
      "All('deadbeef xyz', '[a-f]+')",
      "All('a]b', '[]]')",
      "All('a]b', '[^]]+')",
      "All('a-b', '[a-]+')",
      "All('a-b', '[-a]+')",
      "All('a]b', '[%]]')",
      "All('a-z', '[a%-z]+')",
      "All('azm', '[z-a]')",
      "All('a^b', '[%^b]+')",
      "All('abc', '[^]')",
      "All(Bytes, '[%S%s]+')",
      // Captures.
      "All('key = value', '(%w+)%s*=%s*(%w+)')",
      "All('hello', '()ll()')",
      "All('hello', '()')",
      "All('abab', '((a)(b))')",
      "All('hello', '(h)(e)(l)(l)(o)')",
      "All('hello', '(l*)')",
      "All('hello', '(h(e(l)))')",
      "All('abc', '(a')",
      "All('abc', 'a)')",
      "All('abc', '()a()b()c()')",
      "All('x', string.rep('(', 32) .. 'x' .. string.rep(')', 32))",
      "All('x', string.rep('(', 33) .. 'x' .. string.rep(')', 33))",
      // Balances and frontiers.
      "All('f(a(b)c)d(e)', '%b()')",
      "All('((', '%b()')",
      "All('x', '%b')",
      "All('x', '%bx')",
      "All('aaxa', '%baa')",
      "All('THE (quick) fox', '%f[%a]%a+')",
      "All('hello world', '%f[%l]')",
      "All('hello', '%f[%z]')",
      "All('hello', '%f[^%z]')",
      "All('x', '%fx')",
      "All('x', '%f')",
      // Back references.
      "All('say \"hi\" and \\'yo\\'', '([\"\\'])(.-)%1')",
      "All('aa ab', '(a)%1')",
      "All('ababx', '(ab)%1')",
      "All('a', '%1')",
      "All('a', '(a%1)')",
      "All('aa', '()%1')",
      "All('a', '%0')",
      "All('a', '(a)%2')",
      // Malformed patterns.
      "All('abc', '%')",
      "All('abc', '[a')",
      "All('abc', '[')",
      "All('abc', '[^')",
      "All('abc', '[%')",
      "All('abc', '(()')",
      // Zero bytes: a pattern ends at its first one; plain text keeps them.
      "All('a\\0b', '\\0b')",
      "All('a\\0b', '%z')",
      "All('a\\0b', 'a\\0x')",
      "All('a\\0b', '.\\0x')",
      "All('a\\0b', '[%z]')",
      // Plain search.
      "Find('a.b+c', '.', 1, true)",
      "Find('a.b+c', '+', 3, true)",
      "Find('a.b+c', 'b+c', -3, true)",
      "Find('a.b+c', 'xyz', 1, true)",
      "Find('abc', '', 9, true)",
      // Replacement templates, counts and values.
      "Gsub('hello world', '(o)', '%1%1')",
      "Gsub('hello world', 'o', '%1')",
      "Gsub('hello world', 'o', '%2')",
      "Gsub('hello world', '(o)', '%2')",
      "Gsub('hello world', 'o', '%%-%x')",
      "Gsub('hello world', 'o', 'end%')",
      "Gsub('hello world', '()o', '%1')",
      "Gsub('hello world', 'o', 5)",
      "Gsub('aaa', 'a', 'b', 2)",
      "Gsub('aaa', 'a', 'b', 0)",
      "Gsub('aaa', 'a', 'b', -1)",
      "Gsub('aaa', '^a', 'b')",
      "Gsub('abc', '', '-')",
      "Gsub('abc', 'x*', '-')",
      "Gsub('abc', '%w', { a = 1, b = true })",
      "Gsub('abc', '%w', { a = {} })",
      "Gsub('abc', '%w', function(c) if c == 'b' then return 2 end end)",
      "Gsub('abc', '%w', function(c) if c == 'b' then return {} end end)",
      "Gsub('abc', '%w', true)",
      "Gsub('abc', '%w')",
      "Gsub('abc', '(%w)(%w)', function(a, b) return b .. a end)",
      "Gsub('a=1, b=2', '(%w+)=(%w+)', '%2=%1')",
      "Gsub('abc', '()', '%1')",
      "Gsub('abc', '()', { [1] = 'one', [4] = 'four' })",
  };
  for (const char* c : cases) {
    // Errors are compared like results, since All, Gsub and Find wrap their calls in pcall and
    // return the message as text. A changed error wording therefore fails a case just as a wrong
    // match does.
    EXPECT_EQ(Evaluate(vm->LuaVM, c), Evaluate(stock, c)) << c;
  }
}

// Patterns that backtrack for ages in the library's matcher end in a script error, and the
// machine goes on matching afterwards.
TEST_F(ScriptPatternTest, EndsMatchingThatWouldTakeForEver) {
  // Each subject lacks what the pattern needs at its end, so every start position is tried in
  // vain. For 'a*b' over 2^20 letters, each start runs to the end and backs off again, roughly
  // n*n/2 or 5.5e11 character visits. The gmatch loop is wrapped in a function because a for
  // statement cannot stand in an expression.
  const char* cases[] = {
      "('a'):rep(2^20):find('a*b')",
      "('a'):rep(5000):find('.-.-.-.-b')",
      "('a'):rep(2^20):match('(.*)%1x')",
      "('('):rep(2^20):find('%b()')",
      "(function() for _ in ('a'):rep(5000):gmatch('.-.-.-.-b') do end end)()",
  };
  // Only the machine runs these; the bare state would be busy with them for ages. All cases share
  // one state, so each one also starts after the previous error.
  for (const char* c : cases) {
    const std::string result = Evaluate(vm->LuaVM, c);
    // No pcall surrounds these expressions, so the error ends the chunk and comes back through
    // Evaluate's failure path. The text is searched for rather than compared whole because a
    // prefix stands before it.
    EXPECT_NE(result.find("pattern too complex (more than 10000000 matching steps)"),
              std::string::npos)
        << c << " -> " << result;
  }
  // Much matching inside the budget still runs.
  EXPECT_EQ(Evaluate(vm->LuaVM, "select(2, ('word '):rep(2^17):gsub('%w+', '%0'))"), "131072");
  // As long a subject as in the failing 'a*b' case, but the first start takes all the letters and
  // the anchor then matches at once. One pass is enough, which shows that the limit follows the
  // work done and not the subject's length.
  EXPECT_EQ(Evaluate(vm->LuaVM, "('a'):rep(2^20):find('a*$')"), "1");
  // Both captures match, but the assignment keeps only the first, hence "key" without "value".
  EXPECT_EQ(Evaluate(vm->LuaVM, "('key = value'):match('^(%w+)%s*=%s*(%w+)$')"), "key");
}

}  // namespace
}  // namespace velmor::test
