#pragma once
// Whether a window manager places the program's top-level windows (maximized, full screen, moved by the
// mouse). On a bare X server (Xvfb, a kiosk) none does: the window functions then place the windows
// themselves.
// And the state a window manager maps a window in.

class QWidget;

namespace win32 {

bool WindowManagerPlacesWindows();

// Has a window manager map the top-level window Widget in its normal state when it is shown next (the initial
// state of its WM_HINTS). Qt marks a window to start iconic when it minimizes it, and takes the mark back
// only when it is itself asked to end the minimized state: a window that the window manager restored keeps
// the mark, and would come up minimized whenever it is shown again after a hide.
void ClearIconicStart(QWidget* Widget);

} // namespace win32
