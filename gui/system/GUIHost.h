#pragma once
// Everything the GUI toolkit needs from the game above it, in one place. The toolkit never
// includes the game's headers: it calls the installed host, which the game installs when its game
// object is made. So the toolkit builds and runs without the game, and the list below is the
// whole of what it asks for.
//
// The base class is the host with nothing above it: no script machine (script events, an
// interface's registration calls and its script file do nothing), no translation (a caption
// stays as written) and no mouse state (the gadgets mark nothing and the GUI's mouse keeps its
// last reading). It serves while no host is installed. Keep it to what the toolkit calls; a
// toolkit feature that needs more of the game widens it then.

#include <memory>
#include <string>

class VelmorMouseState;
class VelmorScriptableObject;

namespace velmor {

class GUIHost {
 public:
  virtual ~GUIHost() = default;

  // The installed host, or the host with nothing above it while none is installed.
  static GUIHost& Get();
  // Makes host the one the toolkit calls from now on; null goes back to the host with nothing
  // above it. The host is not owned and must outlive its installation.
  static void Install(GUIHost* host);

  // ---- Scripts ----
  // Calls the global script function without arguments (a gadget's or a screen's event). A call
  // that fails is the script machine's to report; the GUI goes on.
  virtual void RunScriptFunction(const std::string& /*name*/) {}
  // Calls the global script function with the object as its one argument: how a loaded screen and
  // each of its gadgets are made known to the scripts.
  virtual void RunScriptFunctionWithObject(
      const std::string& /*name*/, const std::shared_ptr<VelmorScriptableObject>& /*object*/) {}
  // Runs the script file (a data path): the script that comes with an interface file.
  virtual void RunScriptFile(const std::string& /*path*/) {}
  // Whether that script may be run and read for its event names (where the game's scripts may
  // read); a refusal is the host's to report.
  virtual bool MayRunScriptFile(const std::string& /*path*/) { return true; }

  // ---- Text ----
  // The caption in the player's language; `index` becomes the word table's index of a caption it
  // knows and is left alone otherwise. An unknown caption comes back unchanged.
  virtual std::string TranslateText(const std::string& text, int& /*index*/) { return text; }

  // ---- Input ----
  // The mouse snapshot of the program's step, which the GUI's mouse reads and a gadget under the
  // pointer marks as obstructed; null while the program has none. The host keeps it alive.
  virtual VelmorMouseState* MouseState() { return nullptr; }
};

}  // namespace velmor
