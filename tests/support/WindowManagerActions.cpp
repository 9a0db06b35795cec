/*
 * Runs single window queries and window manager requests against an X display. Connection opens
 * its own display connection for each call and closes it when the call returns. Every function
 * gives 0, false or an empty list when the display cannot be opened. OwnerOfShownDialog builds on
 * ShownWindows, and both close requests build on SendClientMessage.
 */
#include "tests/support/WindowManagerActions.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

namespace {

class Connection {
public:
    explicit Connection(const std::string& Name) : display_(XOpenDisplay(Name.c_str())) {}
    ~Connection() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* Get() const { return display_; }

private:
    Display* display_;
};

} // namespace

// Reads only the direct children of the root. XQueryTree lists them from the bottom of the stack
// to the top, so the result keeps that order, and OwnerOfShownDialog takes the lowest shown
// transient.
std::vector<ShownWindow> ShownWindows(const std::string& Display) {
    std::vector<ShownWindow> shown;
    Connection x(Display);
    if (x.Get() == nullptr)
        return shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x.Get(), DefaultRootWindow(x.Get()), &root, &parent, &children, &count) == 0)
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x.Get(), children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        ShownWindow window;
        window.window = children[i];
        window.x = attributes.x;
        window.y = attributes.y;
        window.width = attributes.width;
        window.height = attributes.height;
        Window owner = 0;
        // transientFor stays 0 when the window has no transient-for hint.
        if (XGetTransientForHint(x.Get(), children[i], &owner) != 0)
            window.transientFor = owner;
        shown.push_back(window);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

unsigned long OwnerOfShownDialog(const std::string& Display) {
    for (const ShownWindow& window : ShownWindows(Display))
        if (window.transientFor != 0)
            return window.transientFor;
    return 0;
}

unsigned long KeyboardWindow(const std::string& Display) {
    Connection x(Display);
    if (x.Get() == nullptr)
        return 0;
    Window focus = 0;
    int revert = 0;
    // The focus is returned as the server gives it, including its special values; the revert mode
    // is ignored.
    XGetInputFocus(x.Get(), &focus, &revert);
    return focus;
}

namespace {

// A client message of Type about Window with two data words, sent to Window itself or to the root window
// (where the window manager hears it).
bool SendClientMessage(const std::string& Display, unsigned long Window, const char* Type, bool ToRoot,
                       long First, long Second) {
    Connection x(Display);
    if (x.Get() == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window;
    event.xclient.message_type = XInternAtom(x.Get(), Type, False);
    // Format 32 makes the two words go out as data.l longs.
    event.xclient.format = 32;
    event.xclient.data.l[0] = First;
    event.xclient.data.l[1] = Second;
    // A message for the window manager goes to the root with the substructure masks that it
    // listens on. A message for the window itself is sent with no mask, which delivers it only to
    // the client that made the window.
    const bool sent = (ToRoot ? XSendEvent(x.Get(), DefaultRootWindow(x.Get()), False,
                                           SubstructureRedirectMask | SubstructureNotifyMask, &event)
                              : XSendEvent(x.Get(), Window, False, NoEventMask, &event)) != 0;
    XFlush(x.Get());
    return sent;
}

} // namespace

bool RequestClose(const std::string& Display, unsigned long Window) {
    Connection x(Display);
    // Atoms are shared across the whole server, so the one interned here is valid on
    // SendClientMessage's own connection. When the display cannot be opened, 0 is used and the
    // send fails in the same way.
    const long deleteWindow =
        x.Get() != nullptr ? static_cast<long>(XInternAtom(x.Get(), "WM_DELETE_WINDOW", False)) : 0;
    return SendClientMessage(Display, Window, "WM_PROTOCOLS", false, deleteWindow, CurrentTime);
}

bool RequestCloseThroughWindowManager(const std::string& Display, unsigned long Window) {
    // The source 2: a pager or a task bar, that is the user's own request.
    return SendClientMessage(Display, Window, "_NET_CLOSE_WINDOW", true, CurrentTime, 2);
}

} // namespace testing_support
