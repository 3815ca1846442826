// Interfaces from XML with their companion scripts: a broken gadget costs only itself, the
// scripts see every gadget in the registration order, event functions bind by name, layers decide
// the drawing order, auto-fade, the script bindings, and the kinds' own edge cases that need the
// theme and the fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/text/qnGUIFont.h"
#include "platform/os/MessageQueue.h"
#include "tests/gui/gadgets/GadgetTestSupport.h"
#include "tests/support/MenuTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

// Builds interfaces inside the running game and checks what becomes of them. Each test starts the
// game at its menu; the tests of loading then write an XML file, often with a Lua script of the
// same name beside it, and import it. Results are read back from the gadgets, from globals the
// scripts leave in the Lua state, and from the logged errors. The rest create gadgets directly, or
// check text wrapping and an exported screen read back in.
class InterfaceTest : public MenuGameTest {
 protected:
  // The name is relative to the game's base folder. An interface and its script pair up by name,
  // as "Interfaces/Broken.xml" with "Interfaces/Broken.lua", so both must be written before the
  // import.
  void Write(const std::string& name, const std::string& text) {
    WriteFile((base_.Path() / name).string(), text);
  }
};

TEST_F(InterfaceTest, ABrokenGadgetIsLoggedWithItsLineAndTheRestLoads) {
  StartAtMenu();
  Write("Interfaces/Broken.xml",
        "<?xml version=\"1.0\"?>\n"
        "<VelmorInterface InterfaceName=\"Broken\" Layer=\"3\">\n"
        "  <Child GadgetType=\"Nonsense\" GadgetName=\"Odd\">\n"
        "    <Child GadgetType=\"Button\" GadgetName=\"Inner\" Width=\"50\"/>\n"
        "  </Child>\n"
        "  <Child GadgetName=\"Untyped\"/>\n"
        "  <Child GadgetType=\"TextOverlay\" GadgetName=\"Saved\"/>\n"
        "  <Child GadgetType=\"Button\" Width=\"80\" Caption=\"Anonymous\"/>\n"
        "  <Child GadgetType=\"Button\" GadgetName=\"Fine\" XPosition=\"10\" YPosition=\"20\""
        " Width=\"80\" Caption=\"OK\"/>\n"
        "</VelmorInterface>\n");
  Write("Interfaces/Broken.lua",
        "function Broken_Fine_OnAction() end\n"
        "this is not lua\n");
  auto loaded = VelmorInterface::ImportInterface("Interfaces/Broken.xml");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Layer, 3);
  VelmorGUIGadget* fine = loaded->GetGadgetByName("Fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->X, 10);
  EXPECT_EQ(fine->Caption, "OK");
  // Two gadgets remain of the file: the button without a name and "Fine". The unknown type, the
  // untyped gadget and the overlay add none, and "Inner" is lost with its unknown parent although
  // a button is a known type.
  EXPECT_EQ(loaded->ChildList.size(), 2u);
  EXPECT_EQ(loaded->GetGadgetByName("Inner"), nullptr);
  const std::string errors = Errors();
  EXPECT_NE(errors.find("Interfaces/Broken.xml line 3: gadget type \"Nonsense\" is not known"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Interfaces/Broken.xml line 6: a gadget without \"GadgetType\""),
            std::string::npos);
  // An overlay's element is what an export writes of it: skipped without a word.
  EXPECT_EQ(errors.find("TextOverlay"), std::string::npos) << errors;
  EXPECT_NE(Log().find("Interfaces/Broken.xml line 8: a \"Button\" gadget without \"GadgetName\""),
            std::string::npos);
  // The script's error names its file and line; the names it holds still bind.
  EXPECT_NE(errors.find("Broken.lua:2"), std::string::npos) << errors;
  EXPECT_EQ(fine->OnActionEventName, "Broken_Fine_OnAction");
}

// Interfaces come with mods and saved games, and scripts import them by name: a name that leads
// out of the game (absolute, or climbing out with "..") is a script error naming it, the outside
// file is not read and the script beside it does not run; the game's own list or a dialogue box
// naming one is refused by the same folders. A script beside an interface inside the game that is
// a link out of it is not run either.
TEST_F(InterfaceTest, AnInterfaceOutsideTheGameIsNotImportedAndItsScriptNotRun) {
  StartAtMenu();
  TempDir outside;
  WriteFile(outside.File("Outside.xml"),
            "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Outside\">\n"
            "  <Child GadgetType=\"Label\" GadgetName=\"Secret\" Caption=\"secret text\"/>\n"
            "</VelmorInterface>\n");
  WriteFile(outside.File("Outside.lua"), "OutsideRan = true\n");
  const std::string absolute = outside.File("Outside.xml");
  // The same file is spelled a second way, as a path relative to the base folder. The check below
  // makes sure that it really begins by climbing out; otherwise the second round would not test
  // what it is meant to.
  const std::string climbing =
      std::filesystem::relative(outside.Path() / "Outside.xml", base_.Path()).string();
  ASSERT_EQ(climbing.rfind("../", 0), 0u) << climbing;
  for (const std::string& name : {absolute, climbing}) {
    const std::string error = VelmorGame::Game->Script->RunLuaScriptFromString(
        "VelmorInterface_ImportInterface('" + name + "')");
    EXPECT_NE(error.find("argument 1 (interface file) \"" + name +
                         "\" is outside the folders scripts may read"),
              std::string::npos)
        << error;
  }
  // The import could leave traces in two places: a registered interface, or the global its script
  // sets. A global never assigned reads as nil in Lua, so nil means the script did not run.
  EXPECT_EQ(VelmorInterface::FindByName("Outside"), nullptr);
  EXPECT_TRUE(LuaTrue("OutsideRan == nil"));

  // Called from C++ there is no script to stop, so the refusal shows as a null result and a logged
  // message instead of an error string.
  EXPECT_EQ(VelmorInterface::ImportInterface(absolute), nullptr);
  EXPECT_TRUE(LuaTrue("OutsideRan == nil"));
  EXPECT_NE(Errors().find("File \"" + absolute +
                          "\" is outside the game's data, mod and per-user folders: not read"),
            std::string::npos)
      << Errors();

  Write("Interfaces/Linked.xml",
        "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Linked\">\n"
        "  <Child GadgetType=\"Label\" GadgetName=\"Title\" Caption=\"inside\"/>\n"
        "</VelmorInterface>\n");
  // The link itself lies in an allowed folder and only its target is outside, so a check of the
  // name alone would let it through. The interface must still load; only its script is refused.
  std::filesystem::create_symlink(outside.Path() / "Outside.lua",
                                  base_.Path() / "Interfaces/Linked.lua");
  Lua("Linked = VelmorInterface_ImportInterface('Interfaces/Linked.xml')");
  EXPECT_TRUE(LuaTrue("Linked ~= nil"));
  EXPECT_TRUE(LuaTrue("OutsideRan == nil"));
  EXPECT_NE(Errors().find("Interface script \"Interfaces/Linked.lua\" is outside the folders "
                          "scripts may read: not run"),
            std::string::npos)
      << Errors();
}

// An interface's script that gives a proxy the file handles' metatable: a script error naming the
// script and line, and the interface loads.
TEST_F(InterfaceTest, AnInterfaceScriptThatMakesAProxyAFileHandleIsAScriptError) {
  StartAtMenu();
  Write("Interfaces/Hostile.xml",
        "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Hostile\">\n"
        "<Child GadgetType=\"Label\" GadgetName=\"L\" Caption=\"x\"/>\n</VelmorInterface>\n");
  Write("Interfaces/Hostile.lua",
        ReadFile(std::string(VELMOR_FIXTURE_DIR) + "/script/file_handle_confusion.lua"));
  auto loaded = VelmorInterface::ImportInterface("Interfaces/Hostile.xml");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->GetGadgetByName("L"), nullptr);
  EXPECT_NE(Errors().find("Hostile.lua:4: attempt to call field 'getregistry'"), std::string::npos)
      << Errors();
}

// An interface of hundreds of thousands of gadgets builds for minutes: once Ctrl-C or SIGTERM has
// asked the game to quit, building stops before the next gadget. The signal is sent from inside
// the building, while the second of three gadgets is made: that one is finished, nothing after it
// is begun (neither its children nor the gadget beside it), and the quit waits for the game's loop.
TEST_F(InterfaceTest, AQuitSignalStopsBuildingBetweenGadgets) {
  StartAtMenu();
  // The type is a canvas in every respect except that it raises the signal first. std::raise
  // returns only after the handler has run, so the quit is already asked for when the canvas is
  // made and before its children are reached.
  VelmorGUISystem::RegisterGadgetType(
      "CanvasAskingToQuit", [](VelmorInterface* layout, const xmlNode* element,
                               VelmorGUIGadget* parent, void* tree, void* treeNode) {
        std::raise(SIGTERM);
        return VelmorGUICanvas::CreateFromNode(layout, element, parent, tree, treeNode);
      });
  Write("Interfaces/Quit.xml",
        "<VelmorInterface InterfaceName=\"Quit\">\n"
        "  <Child GadgetType=\"Label\" GadgetName=\"Before\" Caption=\"before\"/>\n"
        "  <Child GadgetType=\"CanvasAskingToQuit\" GadgetName=\"Asking\" Width=\"40\">\n"
        "    <Child GadgetType=\"Label\" GadgetName=\"Inside\" Caption=\"inside\"/>\n"
        "  </Child>\n"
        "  <Child GadgetType=\"Label\" GadgetName=\"After\" Caption=\"after\"/>\n"
        "</VelmorInterface>\n");
  // This has to come before the import: without a handler, SIGTERM ends the whole test program.
  platform::os::InstallQuitSignals();
  auto loaded = VelmorInterface::ImportInterface("Interfaces/Quit.xml");
  platform::os::Message message;
  // The queue is read and cleared before the first ASSERT, because a failing ASSERT leaves the
  // test at once and would leave the quit waiting for whatever runs next.
  const bool quit = platform::os::MessageQueue::Peek(message, true);
  platform::os::MessageQueue::Clear();  // the quit is the test's, not the test program's
  ASSERT_NE(loaded, nullptr);
  std::vector<std::string> built;
  for (const auto& gadget : loaded->ChildList) built.push_back(gadget->name);
  EXPECT_EQ(built, (std::vector<std::string>{"Before", "Asking"}));
  ASSERT_EQ(built.size(), 2u);
  const auto& asking = loaded->ChildList.back();
  // The width from the XML shows that the gadget was finished, and the empty child list that
  // "Inside" was not begun.
  EXPECT_EQ(asking->GetWidth(), 40);
  EXPECT_TRUE(asking->ChildList.empty());
  ASSERT_TRUE(quit);
  EXPECT_EQ(message.message, platform::os::kMsgQuit);
  // The exit code follows the shell's convention for a program ended by a signal: 128 plus its
  // number, so 143 where SIGTERM is 15.
  EXPECT_EQ(message.wParam, 128 + SIGTERM);
}

TEST_F(InterfaceTest, ScriptsRegisterTheInterfaceThenEachGadgetAfterItsDescendants) {
  StartAtMenu();
  // These replace the global functions that are called on registration, so they must be in place
  // before the import. Each appends to one string, the interface closed by a colon and a gadget by
  // a comma, which records the order of the calls.
  Lua("order = ''\n"
      "function RegisterVelmorInterface(i) order = order .. VelmorInterface_GetName(i) .. ':' end\n"
      "function RegisterVelmorGadget(g) order = order .. VelmorGUIGadget_GetName(g) .. ',' end");
  Write("Interfaces/Tree.xml",
        "<VelmorInterface InterfaceName=\"Tree\">"
        "<Child GadgetType=\"Label\" GadgetName=\"A\" Caption=\"a\">"
        "<Child GadgetType=\"Label\" GadgetName=\"A1\" Caption=\"a1\"/>"
        "<Child GadgetType=\"Label\" GadgetName=\"A2\" Caption=\"a2\"/></Child>"
        "<Child GadgetType=\"Label\" GadgetName=\"B\" Caption=\"b\"/></VelmorInterface>");
  ASSERT_NE(VelmorInterface::ImportInterface("Interfaces/Tree.xml"), nullptr);
  // Siblings are registered last to first, and a parent after its children: B comes before A, then
  // A2 before A1, and A itself last.
  EXPECT_TRUE(LuaTrue("order == 'Tree:B,A2,A1,A,'"));
}

TEST_F(InterfaceTest, EventNamesBindWhereverTheScriptMentionsThem) {
  StartAtMenu();
  Write("Interfaces/Named.xml",
        "<VelmorInterface InterfaceName=\"Named\">"
        "<Child GadgetType=\"Window\" GadgetName=\"W\" Width=\"100\" Height=\"100\" Style=\"1\"/>"
        "<Child GadgetType=\"Button\" GadgetName=\"B\" Width=\"50\"/></VelmorInterface>");
  // Neither event function exists. "Named_W_OnClose" stands only in a comment, and
  // "Named_B_OnAction" only as the beginning of a longer name, yet both bind, since the script's
  // text is searched for the name and not its defined functions.
  Write("Interfaces/Named.lua",
        "-- Named_W_OnClose is only mentioned here\n"
        "function Named_B_OnActionLater() end\n"
        "function Named_OnShow() shown = (shown or 0) + 1 end\n");
  auto named = VelmorInterface::ImportInterface("Interfaces/Named.xml");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->GetGadgetByName("W")->OnCloseEventName, "Named_W_OnClose");
  EXPECT_EQ(named->GetGadgetByName("B")->OnActionEventName, "Named_B_OnAction");
  EXPECT_EQ(named->GetGadgetByName("B")->OnCloseEventName, "");  // windows only
  EXPECT_EQ(named->OnHideEventName, "");
  // The second call finds the interface already shown and still raises the event, so the count
  // reaches 2.
  named->Show(0);
  named->Show(0);
  EXPECT_TRUE(LuaTrue("shown == 2"));

  // No file: no interface and nothing registered, although the script runs.
  Write("Interfaces/Ghost.lua", "ghost = true\n");
  EXPECT_EQ(VelmorInterface::ImportInterface("Interfaces/Ghost.xml"), nullptr);
  EXPECT_TRUE(LuaTrue("ghost == true"));
  EXPECT_EQ(VelmorInterface::ImportInterface(""), nullptr);
}

TEST_F(InterfaceTest, HigherLayersAreDrawnLaterAndEqualLayersInCreationOrder) {
  StartAtMenu();
  auto top = VelmorInterface::create("Top");
  // The highest layer is created first and the layers are set only after creation, so creation
  // order alone would give the wrong result. The positions are compared after a drawing pass.
  top->Layer = 5;
  auto bottom = VelmorInterface::create("Bottom");
  bottom->Layer = 1;
  auto alsoBottom = VelmorInterface::create("AlsoBottom");
  alsoBottom->Layer = 1;
  VelmorInterface::RenderAll();
  const auto& all = VelmorInterface::All();
  const auto at = [&](const std::shared_ptr<VelmorInterface>& i) {
    return std::find(all.begin(), all.end(), i) - all.begin();
  };
  EXPECT_LT(at(bottom), at(alsoBottom));
  EXPECT_LT(at(alsoBottom), at(top));
}

TEST_F(InterfaceTest, AnAutoFadeShowsTheInterfaceBehindTheFadeThenHidesIt) {
  VelmorGame& game = StartAtMenu();
  const auto fade = VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade);
  ASSERT_NE(fade, nullptr);
  auto* canvas = dynamic_cast<VelmorGUICanvas*>(fade->GetGadgetByName("CameraFadeCanvas"));
  ASSERT_NE(canvas, nullptr);
  auto splash = VelmorInterface::create("Splash");
  // The three half seconds are the fade in, the wait and the fade out. Each run of 18 steps below
  // is enough to finish one phase but not the next, so changing these times means changing the
  // step counts too.
  splash->AutoFade(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(fade->Hidden, 0);
  EXPECT_EQ(splash->AutoFadingState, VelmorInterface::AutoFadingState_In);
  for (int i = 0; i < 18; ++i) Step(game, 1, 1, false);
  EXPECT_EQ(splash->AutoFadingState, VelmorInterface::AutoFadingState_Wait);
  // The fade's own interface is needed only while something fades: it is hidden during the wait,
  // shown again for the fade out and hidden once more at the end.
  EXPECT_EQ(fade->Hidden, 1);
  for (int i = 0; i < 18; ++i) Step(game, 1, 1, false);
  EXPECT_EQ(splash->AutoFadingState, VelmorInterface::AutoFadingState_Out);
  EXPECT_EQ(fade->Hidden, 0);
  for (int i = 0; i < 18; ++i) Step(game, 1, 1, false);
  EXPECT_EQ(splash->Hidden, 1);
  EXPECT_EQ(splash->Enabled, 0);
  EXPECT_EQ(fade->Hidden, 1);
  // The canvas is shared by all camera fades, so its colour after the last phase matters: it is
  // left fully opaque, though hidden.
  float r = 0, g = 0, b = 0, a = 0;
  VelmorGame::GraphicsEngine->RGBAFromInt(canvas->RenderColor, r, g, b, a);
  EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(InterfaceTest, TheBindingsFindGadgetsAndReadTheirOwnArguments) {
  StartAtMenu();
  // Names without "local" are globals and outlive this script, which lets the checks below read
  // them. GetPosition returns two values: "x, y" takes 10 and 20, while "only" keeps the first,
  // 10. Items are counted from 0, so selecting item 0 picks 'first'.
  Lua("local menu = VelmorInterfaces['MainMenu']\n"
      "missing = VelmorInterface_GetGadgetByName(menu, 'NoSuchGadget')\n"
      "local b = VelmorInterface_AddButton(menu, 'Made', 10, 20, 90, nil)\n"
      "x, y = VelmorGUIGadget_GetPosition(b)\n"
      "only = VelmorGUIGadget_GetPosition(b)\n"
      "caption = VelmorGUIGadget_GetCaption(b)\n"
      "owner = VelmorInterface_GetName(VelmorGUIGadget_GetInterface(b))\n"
      "local s = VelmorInterface_AddSelectButton(menu, 0, 0, 100, nil)\n"
      "local item = VelmorGUIGadget_AddGadgetItem(s, 'first', 'extra')\n"
      "VelmorGUIGadget_AddGadgetItem(s, 'second', '')\n"
      "VelmorGUIGadget_SelectGadgetItem(s, 0)\n"
      "selected = VelmorGUIGadget_GetSelectedGadgetItem(s)\n"
      "VelmorGUIGadgetItem_MakeSelected(item)\n"
      "list = VelmorInterface_AddListBox(menu, 1, 2, 3, 4, nil)\n"
      "VelmorGUIGadget_Hide(b)\n");
  EXPECT_TRUE(LuaTrue("missing == nil"));
  EXPECT_TRUE(LuaTrue("x == 10 and y == 20 and only == 10"));
  EXPECT_TRUE(LuaTrue("caption == 'Made' and owner == 'MainMenu'"));
  EXPECT_TRUE(LuaTrue("selected == 0 and list ~= nil"));
  EXPECT_NE(Errors().find("FAILED TO FIND THE GADGET: NoSuchGadget !"), std::string::npos);
  // A gadget that belongs to no interface cannot be named from a script here, so the binding is
  // called from C++: set up the function, send the object, run, read the result, then finish
  // retrieving. The answer is null and not an error.
  auto loose = PlainGadget::Make(nullptr, 0, 0, 1, 1, nullptr);
  VelmorGame::Game->Script->SetupLuaFunction("VelmorGUIGadget_GetInterface");
  VelmorGame::Game->Script->SendToLua->SendObject(loose);
  VelmorGame::Game->Script->RunSetupLuaFunction(VelmorGame::Game->Script->SendToLua->SendAll(), 1);
  EXPECT_EQ(VelmorGame::Game->Script->RetrieveFromLua->RetrieveObject(), nullptr);
  VelmorGame::Game->Script->RetrieveFromLua->FinishRetrieving();
}

// An interface, gadget or item that is none (nil, missing, another kind of value) is a script
// error naming the function and the argument, as in every other binding; the screens go on
// working.
TEST_F(InterfaceTest, TheInterfaceAndGadgetBindingsRefuseNoInterfaceOrGadget) {
  StartAtMenu();
  VelmorVirtualMachine& vm = *VelmorGame::Game->Script;
  // The wording tells apart an argument given as nil from one not given at all, and a value of
  // another type from an object of the wrong kind, such as an interface passed where a gadget is
  // wanted.
  const struct {
    const char* call;
    const char* refusal;
  } cases[] = {
      {"VelmorInterface_GetName(nil)", "VelmorInterface_GetName: argument 1 (interface) is nil"},
      {"VelmorInterface_GetGadgetByName(7, 'StartButton')",
       "VelmorInterface_GetGadgetByName: argument 1 (interface) is a number"},
      {"VelmorInterface_AddButton(nil, 'Made', 10, 20, 90, nil)",
       "VelmorInterface_AddButton: argument 1 (interface) is nil"},
      {"VelmorInterface_Show('MainMenu')",
       "VelmorInterface_Show: argument 1 (interface) is a string"},
      {"VelmorGUIGadget_GetCaption()",
       "VelmorGUIGadget_GetCaption: argument 1 (gadget) is missing"},
      {"VelmorGUIGadget_GetSelectedGadgetItem({})",
       "VelmorGUIGadget_GetSelectedGadgetItem: argument 1 (gadget) is a table"},
      {"VelmorGUIGadget_GetFloat(VelmorInterfaces['MainMenu'])",
       "VelmorGUIGadget_GetFloat: argument 1 (gadget) is an object of another kind"},
      {"VelmorGUIGadget_AddGadgetItem(nil, 'first', 'extra')",
       "VelmorGUIGadget_AddGadgetItem: argument 1 (gadget) is nil"},
      {"VelmorGUIGadget_GetPosition(nil)",
       "VelmorGUIGadget_GetPosition: argument 1 (gadget) is nil"},
      {"VelmorGUIGadgetItem_MakeSelected(false)",
       "VelmorGUIGadgetItem_MakeSelected: argument 1 (gadget item) is a boolean"},
  };
  // Each call runs as a script of its own, because an error ends the script it occurs in and the
  // later calls would not be reached.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_NE(vm.RunLuaScriptFromString(c.call).find(c.refusal), std::string::npos);
  }
  EXPECT_TRUE(LuaTrue("VelmorInterface_GetName(VelmorInterfaces['MainMenu']) == 'MainMenu'"));
}

TEST_F(InterfaceTest, TooltipsWrapAtTheirWidthAndBreakAWordTooLongForALine) {
  StartAtMenu();
  const int font = gui::FontId(gui::FindFont(VelmorGUIToolTip::FontName));
  ASSERT_NE(font, 0);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  // A run of 200 letters offers no space to break at, so it has to be cut inside the word.
  text += std::string(200, 'W');
  auto owner = PlainGadget::Make(Menu().get(), 100, 100, 50, 20, nullptr);
  auto tip = VelmorGUIToolTip::Create(Menu().get(), text, 0, 0, 49, 19, owner.get());
  std::size_t start = 0;
  int lines = 0;
  while (start <= tip->Caption.size()) {
    // On the last line no newline is found and end is npos; the length passed to substr is then
    // larger than what is left, and substr stops at the end of the text.
    const std::size_t end = tip->Caption.find('\n', start);
    const std::string line = tip->Caption.substr(start, end - start);
    float w = 0, h = 0;
    gui::TextSize(line, font, w, h);
    EXPECT_LE(w, 512.0f) << line;
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_GT(lines, 3);
  EXPECT_EQ(tip->Caption.find("word0 word1"), 0u);
  // Wrapping may only add newlines. With them removed the text must be the original again,
  // including the spaces at which lines were broken.
  std::string unwrapped = tip->Caption;
  std::erase(unwrapped, '\n');
  EXPECT_EQ(unwrapped, text);
}

// The wrapping as it was before it was made linear: the largest prefix that fits, measured anew
// for every length. Ordinary texts must wrap exactly as it wrapped them.
std::string WrapByPrefixes(std::string text, int fontId, float maxWidth) {
  std::string result;
  while (!text.empty()) {
    std::size_t fits = text.size();
    float w = 0.0f, h = 0.0f;
    // Counts down from the whole text, so the first length that fits is the largest. It ends at 0
    // when not even one character fits.
    for (; fits > 0; --fits) {
      gui::TextSize(text.substr(0, fits), fontId, w, h);
      if (w <= maxWidth) break;
    }
    if (fits == text.size()) return result + text;
    // The search starts at the first character that no longer fits, so a space just behind the
    // prefix counts as well. For "ab cd" with room for "ab", fits is 2, the space is at 2 and the
    // line becomes "ab " with its space kept.
    const std::size_t space = text.rfind(' ', fits);
    const std::size_t cut = space == std::string::npos ? fits : space;
    const std::size_t lineBreak = text.find('\n');
    std::size_t take = 0;
    // A newline already in the text before the cut ends the line there. It is copied as it stands,
    // without adding another, and measuring starts again behind it.
    if (lineBreak != std::string::npos && lineBreak < cut) {
      result += text.substr(0, lineBreak + 1);
      text.erase(0, lineBreak + 1);
      continue;
    }
    // At least one character is taken even when none fits; with 0 the text would never get shorter
    // and the loop would not end.
    take = space == std::string::npos ? std::max<std::size_t>(fits, 1) : space + 1;
    result += text.substr(0, take) + "\n";
    text.erase(0, take);
  }
  return result;
}

TEST_F(InterfaceTest, OrdinaryTextsWrapAsBeforeAtEveryWidth) {
  StartAtMenu();
  const int font = gui::FontId(gui::FindFont(VelmorGUIToolTip::FontName));
  ASSERT_NE(font, 0);
  // The texts cover no text, runs of spaces, a leading and a trailing space, a word longer than
  // most lines, existing newlines and two-byte letters. A hex escape in C++ swallows any hex
  // digits that follow it, so take care when putting a letter from a to f behind one.
  const std::string texts[] = {
      "",
      "short",
      "Move your squad to the extraction point before the patrol returns.",
      "Two  spaces  between   words and a trailing space ",
      " leading space and Incomprehensiblylongwordthatnevertfitsonanyline at all",
      std::string("First paragraph of the briefing.\nSecond paragraph, a little longer than the "
                  "first.\n\nAfter an empty line."),
      "Caf\xc3\xa9 na\xc3\xafve r\xc3\xa9sum\xc3\xa9 words with accents",
  };
  for (const float width : {1.0f, 40.0f, 90.0f, 160.0f, 300.0f, 2000.0f}) {
    for (const std::string& text : texts) {
      // Where no character fits a line, each goes on its own: whole, where the old wrapping cut
      // an accented letter in two.
      if (width < 2.0f && text.find('\xc3') != std::string::npos) continue;
      EXPECT_EQ(gui::WrapText(text, font, width), WrapByPrefixes(text, font, width))
          << "width " << width << ": " << text;
    }
  }
  // Six bytes give five lines, as the two bytes of the accented letter stay together. The newline
  // at the end is there because the last letter does not fit either.
  EXPECT_EQ(gui::WrapText("na\xc3\xafve", font, 1.0f), "n\na\n\xc3\xaf\nv\ne\n");
}

TEST_F(InterfaceTest, AVeryLongCaptionIsCutAndWrapsWithoutFreezing) {
  StartAtMenu();
  auto font = gui::FindFont("VeraBoldFont");
  std::string text;
  while (text.size() < 200000) text += "briefing" + std::to_string(text.size() % 97) + " ";
  auto label = VelmorGUILabel::create(Menu().get(), "x", font, 10, 10, nullptr, 0, 0);
  label->EnableWrapping(360);
  label->SetCaption(text);
  // The limit applies to the text before wrapping and the newlines come on top of it, so they are
  // removed before the comparison with the first kMaxCaptionLength bytes.
  std::string unwrapped = label->Caption;
  std::erase(unwrapped, '\n');
  EXPECT_EQ(unwrapped, text.substr(0, gui::kMaxCaptionLength));
  const std::string wrapped = gui::WrapText(text, gui::FontId(font), 360.0f);
  EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 1000);
  // The accented letter takes two bytes and begins on the last one allowed, so the limit falls in
  // its middle. Both bytes must go, which leaves one less than the limit.
  const std::string accentAtTheCut = std::string(gui::kMaxCaptionLength - 1, 'x') + "\xc3\xa9yy";
  EXPECT_EQ(gui::CapCaption(accentAtTheCut).size(), gui::kMaxCaptionLength - 1)
      << "a cut never splits a character";
}

TEST_F(InterfaceTest, AHeadingPanelWithAnUnknownFontKeepsNoneAndDrawsInTheBoldFont) {
  StartAtMenu();
  Write("Interfaces/Panel.xml",
        "<VelmorInterface InterfaceName=\"Panel\">"
        "<Child GadgetType=\"HeadingPanel\" GadgetName=\"P\" XPosition=\"100\" YPosition=\"100\""
        " Width=\"200\" Height=\"40\" Caption=\"Title\" BGCol=\"1\" BGAlpha=\"0.25\""
        " FontName=\"NoSuchFont\"/></VelmorInterface>");
  auto panel = VelmorInterface::ImportInterface("Interfaces/Panel.xml");
  ASSERT_NE(panel, nullptr);
  auto* p = dynamic_cast<VelmorGUIHeadingPanel*>(panel->GetGadgetByName("P"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->font, nullptr);
  EXPECT_FLOAT_EQ(p->BGAlpha, 0.25f);
  float w = 0, h = 0;
  gui::TextSize("Title", gui::FontId(gui::FindFont("VeraBoldFont")), w, h);
  // With a width of zero the centring check would hold without any text being measured.
  ASSERT_GT(w, 0.0f);
  // The panel runs from 100 to 300, so its middle is 200 and the text starts half its width to the
  // left: at 175 for a text 50 wide. The width is measured in the bold font, which shows that this
  // font stands in for the unknown one.
  EXPECT_EQ(p->DrawX, static_cast<int>(200.0f - w / 2.0f));
  p->SetPosition(110, 100, 1);
  // The new position reaches DrawX through this update; the middle then lies at 210.
  VelmorGUIGadget::UpdateInheritedCoords();
  EXPECT_EQ(p->DrawX, static_cast<int>(210.0f - w / 2.0f));
}

TEST_F(InterfaceTest, ALabelIsPlacedByItsAlignmentAndWrapsKeepingTheSpace) {
  StartAtMenu();
  auto font = gui::FindFont("VeraBoldFont");
  auto label = VelmorGUILabel::create(Menu().get(), "Centred", font, 100, 100, nullptr,
                                      VelmorGUILabel::STYLE_TEXTALIGN_CENTER,
                                      VelmorGUILabel::STYLE_TEXTALIGN_MIDDLE);
  EXPECT_EQ(label->DrawX, 100 - label->width / 2);
  EXPECT_EQ(label->DrawY, 100 - label->height / 2);
  float w = 0, h = 0, w2 = 0;
  gui::TextSize("first ", gui::FontId(font), w, h);
  gui::TextSize("second", gui::FontId(font), w2, h);
  // Room for the wider of the two words, plus 2 to make up for the fraction lost in the cast. Each
  // word fits on a line, but not both together.
  label->EnableWrapping(static_cast<int>(std::max(w, w2)) + 2);
  label->SetCaption("first second");
  EXPECT_EQ(label->Caption, "first \nsecond");
  auto unaligned = VelmorGUILabel::create(Menu().get(), "x", font, 300, 300, nullptr, 0, 0);
  EXPECT_EQ(unaligned->DrawX, 0);
}

TEST_F(InterfaceTest, AnExportedInterfaceReadsBackTheSame) {
  StartAtMenu();
  struct Screen {
    std::shared_ptr<VelmorInterface> ui;
    std::vector<const char*> names;
  };
  const Screen screens[] = {
      {Menu(), {"TitlePanel", "StartButton"}},
      {Options(),
       {"OptionsWindow", "OptionsBackdrop", "MusicVolume", "KeyActions", "KeyHelp", "KeyName"}}};
  for (const Screen& screen : screens) {
    ASSERT_NE(screen.ui, nullptr);
    // Both screens are exported to the same file, so each must be read back before the next is
    // written.
    ASSERT_EQ(screen.ui->ExportInterface("Interfaces/Again.xml"), 0);
    auto again = VelmorInterface::ImportInterface("Interfaces/Again.xml");
    ASSERT_NE(again, nullptr);
    for (const char* name : screen.names) {
      const VelmorGUIGadget* a = screen.ui->GetGadgetByName(name);
      const VelmorGUIGadget* b = again->GetGadgetByName(name);
      ASSERT_NE(a, nullptr) << name;
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(a->X, b->X) << name;
      EXPECT_EQ(a->width, b->width) << name;
      EXPECT_EQ(a->height, b->height) << name;
      EXPECT_EQ(a->Caption, b->Caption) << name;
    }
    // The copy is removed before the next screen has its turn, so it does not stay beside the
    // original.
    again->Destroy();
  }
}

}  // namespace
}  // namespace velmor::test
