#pragma once
// A text rolled up the screen line by line, as for the credits: lines enter at the bottom of the
// 1024 x 768 virtual screen, move up 3 pixels a step, leave at the top, and after the last line has
// gone the text starts again from its first line. One scroller at a time (class-wide state); each
// line is a centred 2D text drawn over the GUI while it is on its way up.

#include <memory>
#include <string>
#include <vector>

class qnGUIFont;
class Velmor2DText;

class VelmorScrollerLine {
 public:
  std::string Caption;
  std::shared_ptr<Velmor2DText> Text;
  std::shared_ptr<qnGUIFont> Font;
  float X = 0.0f, Y = 0.0f;
  float tHeight = 0.0f, tWidth = 0.0f;

  // A line of the caption in the font, measured now; not shown yet.
  static std::shared_ptr<VelmorScrollerLine> Create(const std::string& caption,
                                                    const std::shared_ptr<qnGUIFont>& font);
  int Destroy();
  int SetY(float y);
  // Shows the line centred at height y, in a fresh 2D text.
  int Activate(int ignored, float y);
  int Deactivate();
  int Reactivate();
  // 1 while its 2D text is shown.
  int IsShown() const;
};

class VelmorScroller {
 public:
  VelmorScroller() = delete;

  static constexpr float ScrollSpeed = 3.0f;
  static constexpr float ScrollGap = 4.0f;
  // Lines are cut to fit this width in pixels.
  static constexpr float MaxLineWidth = 1000.0f;

  static int Create(const std::string& message, const std::shared_ptr<qnGUIFont>& font);
  // The lines of the text file (archives first); a file that cannot be read gives no lines and a
  // log line.
  static int Load(const std::string& file, const std::shared_ptr<qnGUIFont>& font);
  static int Activate();
  static int Deactivate();
  static int UpdateAll(float delta);
  static int Update(float delta);
  static int Destroy();

  // For tests and the credits screen.
  static int IsActive();
  static const std::vector<std::shared_ptr<VelmorScrollerLine>>& Lines();
  static int FirstVisible();
  static int LastVisible();
};
