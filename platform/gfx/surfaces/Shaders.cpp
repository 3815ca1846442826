/*
 * Reads the source text of an effect and records what it declares: parameters with their default
 * values, techniques with their passes, and the text of named GLSL programs. ParseEffect drives
 * the work: Tokenize cuts the text into tokens, a bracket check follows, ParseStatements splits
 * the tokens into top-level statements, and ParseStatement sorts these and hands variables to
 * ParseDeclaration. Function bodies are passed over. ShaderStore creates effects in ShaderTable
 * and compiles them from a file or a string, logging failures under the effect's name.
 */
#include "platform/gfx/surfaces/Shaders.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include "platform/gfx/surfaces/SurfaceIo.h"

namespace platform::gfx {

namespace {

// Punctuation is one character per token, so "<=" gives two. A string's text leaves out its
// quotes, while begin and end take them in. The offsets let ParseStatement cut a program's body
// out of the source unchanged.
struct Token {
  enum Kind { Ident, Number, String, Punct } kind;
  std::string text;
  int line;
  size_t begin = 0, end = 0;  // where the token stands in the source
};

// Comments and preprocessor lines are dropped; line numbers are kept for error messages.
bool Tokenize(const std::string& s, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  int line = 1;
  bool lineStart = true;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(uint8_t(c))) {
      ++i;
      continue;
    }
    // Blanks do not clear lineStart, so an indented '#' still opens a preprocessor line. A '#'
    // later in a line is ordinary punctuation.
    if (lineStart && c == '#') {
      while (i < s.size() && s[i] != '\n') {
        // A backslash before the line break carries the directive on to the next line; both
        // characters are passed and the line is counted here, since the main loop will not see
        // that break.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') ++line, ++i;
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      if (end == std::string::npos) {
        error = "line " + std::to_string(line) + ": unterminated comment";
        return false;
      }
      // Line breaks inside the comment still count, or later error messages would name too small a
      // line.
      for (size_t k = i; k < end; ++k)
        if (s[k] == '\n') ++line;
      i = end + 2;
      continue;
    }
    if (std::isalpha(uint8_t(c)) || c == '_') {
      size_t b = i;
      while (i < s.size() && (std::isalnum(uint8_t(s[i])) || s[i] == '_')) ++i;
      out.push_back({Token::Ident, s.substr(b, i - b), line, b, i});
      continue;
    }
    if (std::isdigit(uint8_t(c)) ||
        (c == '.' && i + 1 < s.size() && std::isdigit(uint8_t(s[i + 1])))) {
      size_t b = i;
      // Suffixes and signed exponents stay in the token: "1.5e-3f" is one number, but "2-1" is
      // three tokens because the '-' does not follow an 'e'. The first character is a digit or a
      // point, so s[i - 1] is never read before the token's start.
      while (i < s.size() &&
             (std::isalnum(uint8_t(s[i])) || s[i] == '.' ||
              ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
        ++i;
      out.push_back({Token::Number, s.substr(b, i - b), line, b, i});
      continue;
    }
    if (c == '"') {
      size_t b = ++i;
      while (i < s.size() && s[i] != '"' && s[i] != '\n') ++i;
      // A string has to close on its own line, and a backslash has no special meaning in it.
      if (i >= s.size() || s[i] != '"') {
        error = "line " + std::to_string(line) + ": unterminated string";
        return false;
      }
      out.push_back({Token::String, s.substr(b, i - b), line, b - 1, i + 1});
      ++i;
      continue;
    }
    out.push_back({Token::Punct, std::string(1, c), line, i, i + 1});
    ++i;
  }
  return true;
}

bool IsPunct(const Token& t, char c) {
  return t.kind == Token::Punct && t.text[0] == c;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Fills type, rows and columns from a declared type name.
void ClassifyType(const std::string& typeName, ShaderParam& p) {
  // Matching ignores case. After the scalar name may come nothing, one digit for columns, or rows
  // x columns: "float3" is 1 row of 3, "float4x3" is 4 rows of 3.
  std::string lower;
  for (char c : typeName) lower.push_back(char(std::tolower(uint8_t(c))));
  static const char* kScalars[] = {"bool", "int", "uint", "dword", "float", "half", "double"};
  static const int kTypes[] = {kParamBool,  kParamInt,   kParamInt,  kParamInt,
                               kParamFloat, kParamFloat, kParamFloat};
  for (int k = 0; k < 7; ++k) {
    std::string base = kScalars[k];
    if (!StartsWith(lower, base.c_str())) continue;
    std::string rest = lower.substr(base.size());
    int rows = 1, cols = 1;
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
      cols = rest[0] - '0';
    } else if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' &&
               rest[2] >= '1' && rest[2] <= '4') {
      rows = rest[0] - '0';
      cols = rest[2] - '0';
    } else if (!rest.empty()) {
      // A name that merely begins like a scalar, such as "interval" with "int", is no match here
      // and ends as kParamVoid below.
      continue;
    }
    p.type = kTypes[k];
    p.rows = rows;
    p.columns = cols;
    return;
  }
  if (lower == "matrix") {
    p.type = kParamFloat, p.rows = 4, p.columns = 4;
  } else if (lower == "vector") {
    p.type = kParamFloat, p.columns = 4;
  } else if (StartsWith(lower, "texture")) {
    p.type = kParamTexture;
  } else if (StartsWith(lower, "sampler")) {
    p.type = kParamSampler;
  } else if (lower == "string") {
    p.type = kParamString;
  } else {
    p.type = kParamVoid;
  }
}

// Expects t[i] to be the opening bracket and returns the index just past its partner, or the end
// of the list when there is none. It looks at the whole list and not at the caller's range, so
// callers test i < e again afterwards.
size_t SkipBalanced(const std::vector<Token>& t, size_t i, char open, char close) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (IsPunct(t[i], open))
      ++depth;
    else if (IsPunct(t[i], close) && --depth == 0)
      return i + 1;
  }
  return t.size();
}

// Reads modifiers, one type and then one or more names, each with optional array size, semantic,
// annotation and initial value. "uniform float4 tint : COLOR = {1, 0.5, 0, 1}, glow" gives tint
// those four values and glow four zeros. Anything that does not fit ends the reading quietly;
// parameters already added stay.
void ParseDeclaration(const std::vector<Token>& t, size_t b, size_t e, Effect& fx) {
  static const char* kModifiers[] = {"uniform",      "extern",   "shared",
                                     "const",        "volatile", "row_major",
                                     "column_major", "precise",  "nointerpolation"};
  size_t i = b;
  for (;;) {
    if (i >= e || t[i].kind != Token::Ident) return;
    if (t[i].text == "static") return;  // not a parameter of the effect
    bool modifier = false;
    for (const char* m : kModifiers) modifier = modifier || t[i].text == m;
    if (!modifier) break;
    ++i;
  }
  std::string typeName = t[i++].text;
  if (i < e && IsPunct(t[i], '<')) i = SkipBalanced(t, i, '<', '>');  // vector<float, 4> and alike
  while (i < e) {
    if (t[i].kind != Token::Ident) return;
    ShaderParam p;
    p.name = t[i++].text;
    p.typeName = typeName;
    ClassifyType(typeName, p);
    if (i < e && IsPunct(t[i], '[')) {
      // Only a literal size is understood; a name, for example one from a dropped #define, leaves
      // elements at its default.
      if (i + 1 < e && t[i + 1].kind == Token::Number)
        p.elements = std::atoi(t[i + 1].text.c_str());
      i = SkipBalanced(t, i, '[', ']');
    }
    if (i + 1 < e && IsPunct(t[i], ':') && t[i + 1].kind == Token::Ident) {
      p.semantic = t[i + 1].text;
      i += 2;
    }
    if (i < e && IsPunct(t[i], '<')) i = SkipBalanced(t, i, '<', '>');
    std::vector<float> init;
    if (i < e && IsPunct(t[i], '=')) {
      ++i;
      int depth = 0;
      bool negative = false;
      // Numbers are collected in order and not calculated; constructor names such as float4 are
      // passed over. A comma ends the value only outside braces and parentheses, so the commas in
      // float4(1, -2, 0, 1) do not. The sign is remembered from the token just before, which makes
      // that second value -2.
      for (; i < e; ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Punct && (k.text[0] == '{' || k.text[0] == '('))
          ++depth;
        else if (k.kind == Token::Punct && (k.text[0] == '}' || k.text[0] == ')'))
          --depth;
        else if (depth == 0 && IsPunct(k, ','))
          break;
        if (k.kind == Token::Number) {
          float v = std::strtof(k.text.c_str(), nullptr);
          init.push_back(negative ? -v : v);
        } else if (k.kind == Token::Ident && (k.text == "true" || k.text == "false")) {
          init.push_back(k.text == "true" ? 1.0f : 0.0f);
        } else if (k.kind == Token::String) {
          p.text = k.text;
        }
        negative = IsPunct(k, '-');
      }
    }
    if (p.type == kParamBool || p.type == kParamInt || p.type == kParamFloat) {
      size_t count = size_t(p.rows) * size_t(p.columns) * size_t(p.elements > 0 ? p.elements : 1);
      // The cap bounds the memory a declared size can ask for: float4x4 m[300] needs 4800 floats
      // and gets 4096. Missing initial values stay 0 and surplus ones are dropped.
      if (count > 4096) count = 4096;
      p.values.assign(count, 0.0f);
      for (size_t k = 0; k < count && k < init.size(); ++k) p.values[k] = init[k];
    }
    // The first declaration of a name wins.
    if (!fx.Find(p.name)) fx.params.push_back(std::move(p));
    if (i < e && IsPunct(t[i], ','))
      ++i;
    else
      break;
  }
}

// Declared ahead because the two functions call each other: the inside of a cbuffer is again a
// list of statements.
void ParseStatements(const std::vector<Token>& t, size_t b, size_t e, Effect& fx);

// One top-level statement between b and e (exclusive), with its braces.
void ParseStatement(const std::vector<Token>& t, size_t b, size_t e, Effect& fx) {
  if (b >= e) return;
  const std::string& head = t[b].text;
  if (t[b].kind == Token::Ident &&
      (head == "technique" || head == "technique10" || head == "technique11")) {
    ShaderTechnique tech;
    size_t i = b + 1;
    if (i < e && t[i].kind == Token::Ident) tech.name = t[i++].text;
    // Depth 1 is inside the technique and depth 2 inside a pass, so "pass" counts only at the
    // first and program assignments only at the second. Other states set in a pass are ignored.
    int depth = 0;
    for (; i < e; ++i) {
      if (IsPunct(t[i], '{')) {
        ++depth;
      } else if (IsPunct(t[i], '}')) {
        --depth;
      } else if (depth == 1 && t[i].kind == Token::Ident && t[i].text == "pass") {
        // The count and the list grow together, so programs.back() is the pass being read.
        ++tech.passes;
        tech.programs.emplace_back();
      } else if (depth == 2 && !tech.programs.empty() && t[i].kind == Token::Ident &&
                 (t[i].text == "VertexProgram" || t[i].text == "FragmentProgram") && i + 2 < e &&
                 IsPunct(t[i + 1], '=') && t[i + 2].kind == Token::Ident) {
        ShaderPass& pass = tech.programs.back();
        (t[i].text == "VertexProgram" ? pass.vertex : pass.fragment) = t[i + 2].text;
      }
    }
    fx.techniques.push_back(tech);
    return;
  }
  if (t[b].kind == Token::Ident && head == "glsl") {
    // The program's text is everything between its braces, kept as written.
    size_t open = b;
    while (open < e && !IsPunct(t[open], '{')) ++open;
    // The block needs a name and a closing brace as the statement's last token. The body comes
    // from fx.source, so the comments and '#' lines that Tokenize drops are still in it;
    // ParseEffect must therefore set the source before parsing. A later block of the same name
    // replaces the earlier one.
    if (b + 1 < open && t[b + 1].kind == Token::Ident && open < e && IsPunct(t[e - 1], '}')) {
      fx.programs[t[b + 1].text] = fx.source.substr(t[open].end, t[e - 1].begin - t[open].end);
    }
    return;
  }
  // These are skipped whole, so their members do not become parameters.
  if (t[b].kind == Token::Ident && (head == "struct" || head == "typedef" || head == "interface" ||
                                    head == "class" || head == "namespace")) {
    return;
  }
  if (t[b].kind == Token::Ident && (head == "cbuffer" || head == "tbuffer")) {
    size_t open = b;
    while (open < e && !IsPunct(t[open], '{')) ++open;
    size_t close = SkipBalanced(t, open, '{', '}');
    // Members of a buffer become parameters of the effect just as if they stood outside it.
    // SkipBalanced returns the index past the '}', hence close - 1 as the exclusive end.
    if (open < e) ParseStatements(t, open + 1, close - 1, fx);
    return;
  }
  // The value e means "not found". A '(' ahead of any '=' marks a function, as in "float4
  // main(float2 uv)", whereas in "float4 c = float4(1, 0, 0, 1)" the '=' comes first. With
  // neither, both stay e and the statement is read as a declaration.
  size_t paren = e, equals = e;
  for (size_t i = b; i < e; ++i) {
    if (paren == e && IsPunct(t[i], '(')) paren = i;
    if (equals == e && IsPunct(t[i], '=')) equals = i;
    if (IsPunct(t[i], '{')) break;
  }
  if (paren < equals) return;  // a function
  ParseDeclaration(t, b, e, fx);
}

// Cuts the range at each ';' outside braces and annotations, and also after the '}' of blocks that
// need no ';'. Relies on the bracket check in ParseEffect, which keeps depth from going below
// zero.
void ParseStatements(const std::vector<Token>& t, size_t b, size_t e, Effect& fx) {
  size_t start = b;
  int depth = 0;
  int angle = 0;           // annotation brackets at the top level may hold ';'
  bool blockHead = false;  // the statement is a function, technique or buffer: it ends with its '}'
  for (size_t i = b; i < e; ++i) {
    const Token& k = t[i];
    if (depth == 0 && IsPunct(k, '<')) {
      ++angle;
    } else if (depth == 0 && IsPunct(k, '>')) {
      if (angle > 0) --angle;
    } else if (IsPunct(k, '{')) {
      if (depth == 0) {
        bool paren = false, equals = false;
        // Uses the same '(' before '=' test as ParseStatement. For "float a[2] = {1, 2};" or a
        // struct, blockHead stays false and the statement runs on to the ';' after the brace.
        for (size_t j = start; j < i; ++j) {
          if (IsPunct(t[j], '=')) equals = true;
          if (IsPunct(t[j], '(') && !equals) paren = true;
        }
        const std::string& head = t[start].text;
        blockHead = paren || StartsWith(head, "technique") || head == "cbuffer" ||
                    head == "tbuffer" || head == "glsl";
      }
      ++depth;
    } else if (IsPunct(k, '}')) {
      --depth;
      if (depth == 0 && blockHead) {
        ParseStatement(t, start, i + 1, fx);
        start = i + 1;
        // An optional ';' after the block is stepped over; i moves along with start so that the
        // loop does not meet it as a statement of its own.
        if (start < e && IsPunct(t[start], ';')) ++start, ++i;
        blockHead = false;
      }
    } else if (IsPunct(k, ';') && depth == 0 && angle == 0) {
      ParseStatement(t, start, i, fx);
      start = i + 1;
    }
  }
  // A last statement without its ';' is still read.
  if (start < e) ParseStatement(t, start, e, fx);
}

}  // namespace

// Looks at declared parameters only; an entry that Slot made in undeclared is not found here.
ShaderParam* Effect::Find(const std::string& param) {
  for (auto& p : params)
    if (p.name == param) return &p;
  return nullptr;
}

const ShaderParam* Effect::Find(const std::string& param) const {
  for (const auto& p : params)
    if (p.name == param) return &p;
  return nullptr;
}

// Finds a place to keep a value even for a name the effect does not declare. Type and count matter
// only when a new entry is made; an existing parameter comes back unchanged, whatever its type.
// Textures and strings get no floats.
ShaderParam& Effect::Slot(const std::string& param, int type, size_t count) {
  if (ShaderParam* p = Find(param)) return *p;
  for (auto& p : undeclared)
    if (p.name == param) return p;
  ShaderParam p;
  p.name = param;
  p.type = type;
  p.columns = int(count);
  p.values.assign(type == kParamTexture || type == kParamString ? 0 : count, 0.0f);
  undeclared.push_back(std::move(p));
  return undeclared.back();
}

// Everything from an earlier parse is dropped first, including values set since and the undeclared
// entries. After a failure compiled is false and technique is -1, though parameters and techniques
// read up to that point may remain.
bool ParseEffect(const std::string& source, Effect& fx) {
  fx.compiled = false;
  fx.techniques.clear();
  fx.programs.clear();
  fx.params.clear();
  fx.undeclared.clear();
  fx.technique = -1;
  fx.source = source;
  // Equal text gives an equal revision, so compiling the same source again does not change it.
  // std::hash promises this only within one run of the program.
  fx.revision = std::hash<std::string>{}(source);
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(source, tokens, error)) {
    fx.lastError = error;
    return false;
  }
  // Unbalanced brackets make the effect unreadable.
  std::vector<const Token*> open;
  // Keeps a stack of open brackets, each of which must be closed by its own kind: in "( }" the '}'
  // is reported. Angle brackets are left out because they are also comparison operators.
  for (const Token& k : tokens) {
    if (k.kind != Token::Punct) continue;
    char c = k.text[0];
    if (c == '{' || c == '(' || c == '[') {
      open.push_back(&k);
    } else if (c == '}' || c == ')' || c == ']') {
      char want = c == '}' ? '{' : (c == ')' ? '(' : '[');
      if (open.empty() || open.back()->text[0] != want) {
        fx.lastError = "line " + std::to_string(k.line) + ": unexpected '" + k.text + "'";
        return false;
      }
      open.pop_back();
    }
  }
  if (!open.empty()) {
    // The last bracket opened is the one named, with its own line.
    fx.lastError = "line " + std::to_string(open.back()->line) + ": '" + open.back()->text +
                   "' is never closed";
    return false;
  }
  ParseStatements(tokens, 0, tokens.size(), fx);
  if (fx.techniques.empty()) {
    fx.lastError = "the effect has no technique";
    return false;
  }
  // Checked only after the whole source is read, so a technique may stand before the programs it
  // names. A pass that names no program is accepted.
  for (const ShaderTechnique& tech : fx.techniques) {
    for (const ShaderPass& pass : tech.programs) {
      for (const std::string* program : {&pass.vertex, &pass.fragment}) {
        if (!program->empty() && !fx.programs.count(*program)) {
          fx.lastError = "technique " + tech.name + " names the program " + *program +
                         ", which the effect does not hold";
          return false;
        }
      }
    }
  }
  fx.compiled = true;
  // The first technique in the source is the one selected to begin with.
  fx.technique = 0;
  fx.lastError.clear();
  return true;
}

ShaderStore& ShaderStore::Instance() {
  static ShaderStore store;
  return store;
}

ObjectTable<Effect>& ShaderTable() {
  // Never destroyed: effect classes keep their shaders class-wide, released during static
  // destruction.
  static auto* table = new ObjectTable<Effect>(ObjectKind::Shader);
  return *table;
}

int ShaderStore::Create(const std::string& name) {
  auto fx = std::make_unique<Effect>();
  // The name is kept twice: the effect's copy goes into log messages, while FindByName asks the
  // table.
  fx->name = name;
  return ShaderTable().Add(std::move(fx), name);
}

int ShaderStore::FindByName(const std::string& name) const {
  return ShaderTable().FindByName(name);
}

int ShaderStore::CompileFile(int shader, const std::string& path) {
  Effect* fx = Get(shader);
  if (!fx) return 0;
  std::string source;
  // ParseEffect is not reached here, so the source, parameters and path of an earlier compile
  // stay, but the effect no longer counts as compiled.
  if (!ReadSourceBytes(path, source)) {
    fx->compiled = false;
    fx->lastError = "cannot read effect file '" + path + "'";
    LogEngineError("Shader '" + fx->name + "': " + fx->lastError);
    return 0;
  }
  fx->path = path;
  if (!ParseEffect(source, *fx)) {
    LogEngineError("Shader '" + fx->name + "': " + path + ": " + fx->lastError);
    return 0;
  }
  return 1;
}

// Returns 1 on success and 0 otherwise, like CompileFile; an unknown shader gives 0 without a log
// entry. The path is emptied because the text comes from no file.
int ShaderStore::CompileString(int shader, const std::string& source) {
  Effect* fx = Get(shader);
  if (!fx) return 0;
  fx->path.clear();
  if (!ParseEffect(source, *fx)) {
    LogEngineError("Shader '" + fx->name + "': " + fx->lastError);
    return 0;
  }
  return 1;
}

}  // namespace platform::gfx
