#pragma once
// Looking at and typing into a virtual X server (XvfbDisplay) as a user would: the windows on its screen,
// pictures of the screen, and key presses and clicks through xdotool (the X test extension), so that Qt sees
// real input.

#include <string>
#include <vector>

#include <QImage>
#include <QRect>

namespace testing_support {

// The top-level windows mapped on Display's screen, bottom first (no window manager: the program's windows
// and popup menus are the root's children).
std::vector<QRect> MappedWindows(const std::string& Display);

// The titles (WM_NAME) of the windows shown on Display's screen, the program's and, under a window manager,
// its frames', as a window manager reads them: decoded from the type they are stored in (STRING is
// Latin-1, COMPOUND_TEXT names its character sets) into UTF-8.
std::vector<std::string> WindowTitles(const std::string& Display);

// How the X server and the window manager keep a top-level window of a program.
struct TopLevelState {
    unsigned long window = 0;  // 0 when there is none
    bool viewable = false;     // mapped, and under a window manager its frame too
    bool iconic = false;       // WM_STATE says Iconic (the window manager minimized it)
    bool hidden = false;       // its _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
    bool startsIconic = false; // its WM_HINTS ask a window manager to map it minimized
};

// The first window on Display's screen, a child of the root or held in a window manager's frame, whose
// WM_CLASS instance is Instance ("QuorelMain": the program's only top-level window while no other is made).
TopLevelState TopLevelOf(const std::string& Display, const std::string& Instance);

// A shown window of a program, by its X id and its place on the screen.
struct ProgramWindow {
    unsigned long id = 0;
    QRect rect;
};
// The shown windows whose class name (WM_CLASS) is Name, with or without a window manager's frames around
// them, largest first.
std::vector<ProgramWindow> WindowsOfClass(const std::string& Display, const std::string& Name);

// The pixels of Area of Display's screen.
QImage GrabScreen(const std::string& Display, const QRect& Area);

// Runs xdotool with Arguments on Display ("mousemove", "612", "450", "click", "3"); true when it succeeded.
bool XdoTool(const std::string& Display, const std::vector<std::string>& Arguments);

} // namespace testing_support
