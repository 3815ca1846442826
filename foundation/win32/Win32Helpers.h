#pragma once
// Cursor, shell-folder, version and administrator queries. They keep the contracts the game was
// written against and answer them with the facts of the system underneath (platform/os):
// - the cursor is the position the window layer reports;
// - special folders are the XDG and home folders standing for the shell folder numbers;
// - the version numbers are the kernel's, and the Windows version name is "Unknown";
// - the administrator is the superuser (effective user id 0).

#include <cstdint>
#include <string>

struct Win32Point {
  int X = 0;
  int Y = 0;
};

struct lpRECT {
  int l = 0;
  int t = 0;
  int r = 0;
  int b = 0;
};

// Moves the mouse cursor to a screen position; returns 0.
int SetCursorPosition(int x, int y);

// The cursor in screen coordinates; both -1 when the position cannot be read.
void GetScreenCursorPosition(int& x, int& y);

// The cursor relative to a window's client area; both -1 when the position cannot be read or the
// window is not known.
void GetClientCursorPosition(std::uintptr_t window, int& x, int& y);

// The folder for a shell folder number followed by "\" (callers turn separators into "/"), or ""
// when there is no such folder. 28 is the per-user data folder.
std::string GetSpecialFolderPath(int csidl);

// The name of the running Windows version. No Windows version runs here, so the answer is
// "Unknown", the name the game gives any system it does not recognise.
std::string GetWindowsVersionName();

// The name for a Windows version number and product type (1 = workstation); see the table in the
// implementation. "" for unknown minor versions of 5 and 6, "Unknown" for other major versions.
std::string WindowsVersionName(int major, int minor, int productType);

// The version numbers of the running system (the kernel release) and product type 1.
void GetOSVersionNumbers(int& major, int& minor, int& build, int& productType);

// 1 when the process runs as the superuser, else 0.
int IsUserAdmin();
