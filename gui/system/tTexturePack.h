#pragma once
// A texture pack: one atlas picture holding many named sub-images, each by its pixel rectangle.
// The description is XML: a root element (any name) with "Name", "Width" and "Height", and one
// "ImagePackImage" child per image with "Name", "X", "Y", "Width", "Height" (pixels, origin top
// left). The GUI's theme is read this way from "Interfaces/GI.xml".

#include <map>
#include <memory>
#include <string>

class tTexturePackImage {
 public:
  std::string Name;
  int X = 0, Y = 0;
  int Width = 0, Height = 0;
  // X / pack Width, Y / pack Height, (X + Width) / pack Width, (Y + Height) / pack Height; 0 on
  // an axis where the pack's size is not positive.
  float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
};

class tTexturePack {
 public:
  std::map<std::string, std::shared_ptr<tTexturePackImage>> ImageMap;
  std::string Name;
  int Width = 0;
  int Height = 0;

  // Reads the description (archives first, then the disk); null after a log line when the file is
  // missing, not XML, or has no root. The pack is registered under its loaded name.
  static std::shared_ptr<tTexturePack> Load(const std::string& file);
  // Reads a description already in memory; `file` names it in log lines.
  static std::shared_ptr<tTexturePack> LoadFromMemory(const std::string& xml,
                                                      const std::string& file);
  // The pack registered under the name, or null after a log line.
  static std::shared_ptr<tTexturePack> GetPackByName(const std::string& name);

  // 1 when the other's name sorts after this one's, -1 before, 0 equal.
  int Compare(const tTexturePack& other) const;
  // 1 and the image's rectangle, or 0 (outputs untouched, nothing logged).
  int GetImagePositionDetailsByName(const std::string& name, int& x, int& y, int& w, int& h) const;
  // 1 and the image's UVs, or 0.
  int GetImageUVDetailsByName(const std::string& name, float& u1, float& v1, float& u2,
                              float& v2) const;
  // The image, or null after logging "NO IMAGE NAMED <name> EXISTS".
  std::shared_ptr<tTexturePackImage> GetImageByName(const std::string& name) const;
};
