/*
 * Reads and drives an X display from a test. Each function opens its own connection, which
 * DisplayPtr closes on return. MappedWindows looks only at the root's direct children.
 * WindowsOfClass and WindowTitles walk shown windows a few levels deep through VisitShownWindows,
 * and TopLevelOf looks up a window by instance name through FindInstance, whether it is shown or
 * not. GrabScreen copies root window pixels into a QImage, and XdoTool runs xdotool against the
 * display.
 */
#include "tests/support/XScreen.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

DisplayPtr Open(const std::string& Name) {
    return DisplayPtr(XOpenDisplay(Name.c_str()), &XCloseDisplay);
}

} // namespace

// The windows are direct children of the root, so their x and y are already root coordinates.
std::vector<QRect> MappedWindows(const std::string& Name) {
    std::vector<QRect> windows;
    const DisplayPtr display = Open(Name);
    if (!display)
        return windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) == 0)
        return windows;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display.get(), children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
            windows.emplace_back(attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children != nullptr)
        XFree(children);
    return windows;
}

namespace {

// Visit for each shown window below Parent, down to a window manager's frames and the program's windows a
// level or two inside them.
void VisitShownWindows(::Display* Connection, Window Parent, int Depth,
                       const std::function<void(Window, const XWindowAttributes&)>& Visit) {
    // Depth 0 means the root's children; recursion goes on while Depth is below 3, so windows up
    // to four levels below the root are visited. A window that is not viewable is skipped together
    // with everything inside it.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(Connection, Parent, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(Connection, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        Visit(children[i], attributes);
        if (Depth < 3)
            VisitShownWindows(Connection, children[i], Depth + 1, Visit);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

std::vector<ProgramWindow> WindowsOfClass(const std::string& Display, const std::string& Name) {
    std::vector<ProgramWindow> found;
    // A window may go while the tree is read (the program closing): that window is simply not there.
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    if (const DisplayPtr display = Open(Display)) {
        ::Display* x = display.get();
        VisitShownWindows(x, DefaultRootWindow(x), 0, [&](Window W, const XWindowAttributes& Attributes) {
            XClassHint hint{};
            if (XGetClassHint(x, W, &hint) == 0)
                return;
            int left = 0, top = 0;
            Window child = 0;
            // attributes.x and y are relative to the parent, often a frame, so the origin is
            // translated to root coordinates.
            if (hint.res_name != nullptr && Name == hint.res_name &&
                XTranslateCoordinates(x, W, DefaultRootWindow(x), 0, 0, &left, &top, &child) != 0)
                found.push_back({W, QRect(left, top, Attributes.width, Attributes.height)});
            XFree(hint.res_name);
            XFree(hint.res_class);
        });
        XSync(x, False);
    }
    XSetErrorHandler(previous);
    // Largest area first. std::sort is not stable, so windows of equal area come out in no set
    // order.
    std::sort(found.begin(), found.end(), [](const ProgramWindow& A, const ProgramWindow& B) {
        return A.rect.width() * A.rect.height() > B.rect.width() * B.rect.height();
    });
    return found;
}

std::vector<std::string> WindowTitles(const std::string& Name) {
    std::vector<std::string> titles;
    if (const DisplayPtr display = Open(Name)) {
        ::Display* x = display.get();
        VisitShownWindows(x, DefaultRootWindow(x), 0, [&](Window W, const XWindowAttributes&) {
            XTextProperty name{};
            if (XGetWMName(x, W, &name) == 0 || name.value == nullptr)
                return;
            char** list = nullptr;
            int items = 0;
            // The call returns Success, or a positive count of characters it could not convert,
            // when it gives a list; a negative result is a failure. Using >= Success keeps lists
            // that were only partly converted.
            if (Xutf8TextPropertyToTextList(x, &name, &list, &items) >= Success && list != nullptr) {
                for (int item = 0; item < items; ++item)
                    titles.emplace_back(list[item]);
                XFreeStringList(list);
            }
            XFree(name.value);
        });
    }
    return titles;
}

namespace {

// Depth-first in stacking order, down to the same depth as VisitShownWindows, and without checking
// whether a window is mapped; the first window whose instance name matches wins.
Window FindInstance(::Display* Connection, Window Parent, const std::string& Instance, int Depth) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(Connection, Parent, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XClassHint hint{};
        if (XGetClassHint(Connection, children[i], &hint) != 0) {
            if (hint.res_name != nullptr && Instance == hint.res_name)
                found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (found == 0 && Depth < 3)
            found = FindInstance(Connection, children[i], Instance, Depth + 1);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

TopLevelState TopLevelOf(const std::string& Name, const std::string& Instance) {
    TopLevelState state;
    const DisplayPtr display = Open(Name);
    if (!display)
        return state;
    ::Display* x = display.get();
    const Window window = FindInstance(x, DefaultRootWindow(x), Instance, 0);
    if (window == 0)
        return state;
    state.window = window;
    XWindowAttributes attributes{};
    state.viewable = XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
    // Reads up to 64 32-bit items of a property and hands them to Use only when the format is 32.
    // Because the atom is interned only if it already exists, a property name the server has never
    // seen is skipped.
    const auto property = [&](const char* Property, Atom Type, auto Use) {
        const Atom atom = XInternAtom(x, Property, True);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (atom != None &&
            XGetWindowProperty(x, window, atom, 0, 64, False, Type, &type, &format, &items, &after, &data) ==
                Success &&
            data != nullptr && format == 32)
            Use(reinterpret_cast<const unsigned long*>(data), items);
        if (data != nullptr)
            XFree(data);
    };
    property("WM_STATE", AnyPropertyType, [&](const unsigned long* Data, unsigned long Items) {
        // The first word of WM_STATE holds the ICCCM window state.
        state.iconic = Items > 0 && Data[0] == IconicState;
    });
    const Atom hiddenAtom = XInternAtom(x, "_NET_WM_STATE_HIDDEN", False);
    // hidden turns true if any atom in the list is _NET_WM_STATE_HIDDEN.
    property("_NET_WM_STATE", XA_ATOM, [&](const unsigned long* Data, unsigned long Items) {
        for (unsigned long i = 0; i < Items; ++i)
            state.hidden = state.hidden || Data[i] == hiddenAtom;
    });
    if (XWMHints* hints = XGetWMHints(x, window)) {
        // initial_state counts only when the StateHint flag says it was set.
        state.startsIconic = (hints->flags & StateHint) != 0 && hints->initial_state == IconicState;
        XFree(hints);
    }
    return state;
}

QImage GrabScreen(const std::string& Name, const QRect& Area) {
    const DisplayPtr display = Open(Name);
    if (!display || Area.isEmpty())
        return {};
    // When Area reaches outside the root window, XGetImage fails and an empty picture comes back.
    XImage* image = XGetImage(display.get(), DefaultRootWindow(display.get()), Area.x(), Area.y(),
                              static_cast<unsigned>(Area.width()), static_cast<unsigned>(Area.height()),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    QImage picture(Area.size(), QImage::Format_RGB32);
    // Fast path when the server's pixel layout is already the picture's: 32 bits per pixel, least
    // significant byte first, red, green and blue in the low three bytes.
    const bool rgb32 = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < Area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (rgb32) {
            // The server's 24-bit true colour as the picture keeps it: one copy a row.
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(Area.width()) * 4);
            for (int x = 0; x < Area.width(); ++x)
                row[x] |= 0xFF000000u;
            continue;
        }
        for (int x = 0; x < Area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            auto part = [&](unsigned long Mask) {
                int shift = 0;
                // Shifts the mask down to its lowest set bit and scales the field to 0 to 255. For
                // example, a red mask of 0xF800 gives shift 11 and mask 0x1F, so a field of 31
                // becomes 255 and a field of 16 becomes 16*255/31, which is 131.
                while (Mask != 0 && (Mask & 1) == 0) {
                    Mask >>= 1;
                    ++shift;
                }
                return static_cast<int>(((pixel >> shift) & Mask) * 255 / (Mask != 0 ? Mask : 1));
            };
            row[x] = qRgb(part(image->red_mask), part(image->green_mask), part(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool XdoTool(const std::string& Name, const std::vector<std::string>& Arguments) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::setenv("DISPLAY", Name.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdotool"));
        for (const auto& argument : Arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp("xdotool", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // True only when xdotool exits normally with status 0; a failed exec exits with 127 and so
    // gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testing_support
