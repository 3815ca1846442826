#pragma once
// The colour-chooser dialog record and the bank of sixteen custom colours it offers, which can be
// kept in a small file of raw bytes (sixteen 4-byte little-endian Ints).

#include <string>

// Mirrors the dialog's record: nine 4-byte fields, hence the size 36; Flags 258 asks for the full
// dialog opened with the given colour.
struct QN_CHOOSECOLOR {
  int lStructSize = 36;
  int hwndOwner = 0;
  int hInstance = 0;
  int rgbResult = 0;
  int lpCustColors = 0;
  int Flags = 258;
  int lCustData = 0;
  int lpfnHook = 0;
  int lpTemplateName = 0;
};

struct QN_CUSTOMCOLORBANK {
  int Col1 = 0, Col2 = 0, Col3 = 0, Col4 = 0, Col5 = 0, Col6 = 0, Col7 = 0, Col8 = 0;
  int Col9 = 0, Col10 = 0, Col11 = 0, Col12 = 0, Col13 = 0, Col14 = 0, Col15 = 0, Col16 = 0;
};

// Reads the sixteen colours; 1 on success. A missing or short file gives 0 and leaves the bank as
// it was.
int LoadColorBank(QN_CUSTOMCOLORBANK& bank, const std::string& path);
// Writes the sixteen colours through a temporary file renamed over the old one; 1 on success.
int SaveColorBank(const QN_CUSTOMCOLORBANK& bank, const std::string& path);
