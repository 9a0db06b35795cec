/*
 * Gives the player system-wide hot keys on an X11 display, behind the RegisterHotKey and
 * UnregisterHotKey calls. X11HotKeyService hands each registration to Impl, which turns the
 * virtual-key code into keysyms and then keycodes, and grabs each keycode on the root window once
 * for every combination of lock modifiers. Impl's native event filter then matches key presses on
 * the root window against its grabs and posts WM_HOTKEY to the registering window.
 * FakeHotKeyService keeps the registrations in lists instead, and GetHotKeyService picks the fake,
 * the X11 service or one set by a test.
 */
#include "platform/win32/HotKey.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/win32/FakeLog.h"
#include "platform/win32/Window.h"

namespace win32 {

namespace {

// Key goes in the high 16 bits and Modifiers in the low 16, so Modifiers 2 with Key 0x41 gives
// 0x00410002.
LPARAM HotKeyParam(UINT Modifiers, UINT Key) {
    return static_cast<LPARAM>((Key & 0xFFFF) << 16 | (Modifiers & 0xFFFF));
}

// The X keysyms of a virtual-key code; Enter is both the main and the keypad key.
std::vector<xcb_keysym_t> KeysymsOf(UINT Key) {
    // Digits keep their code, and letters map to the lower-case keysym, so 'A' (0x41) gives 0x61.
    // The ranges below are offsets, so key 0x62 gives 0xFFB2 and key 0x70 gives 0xFFBE.
    if (Key >= '0' && Key <= '9')
        return {Key};
    if (Key >= 'A' && Key <= 'Z')
        return {Key - 'A' + 'a'};
    if (Key >= 0x60 && Key <= 0x69) // Num 0 .. Num 9
        return {0xFFB0 + (Key - 0x60)};
    if (Key >= 0x70 && Key <= 0x87) // F1 .. F24
        return {0xFFBE + (Key - 0x70)};
    struct Named {
        UINT Key;
        xcb_keysym_t Sym;
    };
    static constexpr Named named[] = {
        {0x08, 0xFF08}, {0x09, 0xFF09}, {0x13, 0xFF13}, {0x14, 0xFFE5}, {0x1B, 0xFF1B}, {0x20, 0x0020},
        {0x21, 0xFF55}, {0x22, 0xFF56}, {0x23, 0xFF57}, {0x24, 0xFF50}, {0x25, 0xFF51}, {0x26, 0xFF52},
        {0x27, 0xFF53}, {0x28, 0xFF54}, {0x2D, 0xFF63}, {0x2E, 0xFFFF}, {0x6A, 0xFFAA}, {0x6B, 0xFFAB},
        {0x6D, 0xFFAD}, {0x6E, 0xFFAE}, {0x6F, 0xFFAF}, {0x90, 0xFF7F}, {0x91, 0xFF14},
    };
    if (Key == 0x0D)
        return {0xFF0D, 0xFF8D};
    for (const Named& n : named)
        if (n.Key == Key)
            return {n.Sym};
    // A key in no range and not in the table gets no keysyms, and Take then refuses it.
    return {};
}

// Only these modifier bits are compared when a press arrives, so lock keys and other modifiers do
// not keep a grab from matching.
constexpr std::uint16_t kUsedModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::uint16_t X11Modifiers(UINT Modifiers) {
    std::uint16_t mask = 0;
    if (Modifiers & MOD_SHIFT)
        mask |= XCB_MOD_MASK_SHIFT;
    if (Modifiers & MOD_CONTROL)
        mask |= XCB_MOD_MASK_CONTROL;
    if (Modifiers & MOD_ALT)
        mask |= XCB_MOD_MASK_1;
    if (Modifiers & MOD_WIN)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

struct X11HotKeyService::Impl : public QAbstractNativeEventFilter {
    struct Grab {
        HWND Window;
        int Id;
        UINT Modifiers;
        UINT Key;
        std::vector<xcb_keycode_t> Keycodes;
        std::uint16_t Mask;
    };

    // Without an X11 connection or a screen, connection stays null and the filter is never
    // installed, so every Take fails.
    Impl() {
        auto* x11 =
            qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 == nullptr || x11->connection() == nullptr)
            return;
        connection = x11->connection();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
        if (screen.rem == 0) {
            connection = nullptr;
            return;
        }
        root = screen.data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Impl() override {
        // Release erases the front grab each time, so the loop ends once every grab is ungrabbed.
        while (!grabs.empty())
            Release(grabs.front().Window, grabs.front().Id);
        if (connection != nullptr && QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    // Every keycode that gives one of Syms, in any column of the keyboard map.
    std::vector<xcb_keycode_t> KeycodesOf(const std::vector<xcb_keysym_t>& Syms) const {
        std::vector<xcb_keycode_t> codes;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        // The whole keyboard map is read in one request, from min_keycode through max_keycode.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
            xcb_get_keyboard_mapping_reply(
                connection,
                xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
                nullptr),
            &std::free);
        // If the map cannot be read, no keycodes are returned and the key is refused.
        if (!map)
            return codes;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        const int perCode = map->keysyms_per_keycode;
        for (int i = 0; i < count; ++i)
            for (int column = 0; column < perCode; ++column)
                if (std::find(Syms.begin(), Syms.end(), syms[i * perCode + column]) != Syms.end()) {
                    codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + i));
                    // Stops at the first matching column, so each keycode is listed once even when
                    // it gives several of Syms.
                    break;
                }
        return codes;
    }

    // The modifier masks of the lock keys as the keyboard maps them now; every combination of them, none
    // included.
    std::vector<std::uint16_t> LockCombinations() const {
        // The first lock is always the Lock mask. The other two stay 0 unless the modifier map
        // holds a keycode for numLock or scrollLock.
        std::uint16_t locks[3] = {XCB_MOD_MASK_LOCK, 0, 0};
        const std::vector<xcb_keycode_t> numLock = KeycodesOf({0xFF7F});
        const std::vector<xcb_keycode_t> scrollLock = KeycodesOf({0xFF14});
        std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> map(
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr),
            &std::free);
        if (map) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
            const int perModifier = map->keycodes_per_modifier;
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int i = 0; i < perModifier; ++i) {
                    const xcb_keycode_t code = codes[modifier * perModifier + i];
                    if (code == 0)
                        continue;
                    const auto mask = static_cast<std::uint16_t>(1u << modifier);
                    if (std::find(numLock.begin(), numLock.end(), code) != numLock.end())
                        locks[1] = mask;
                    if (std::find(scrollLock.begin(), scrollLock.end(), code) != scrollLock.end())
                        locks[2] = mask;
                }
        }
        std::vector<std::uint16_t> combinations;
        // The eight subsets of the three locks are deduplicated. With neither numLock nor
        // scrollLock mapped this leaves {0, Lock}. With only numLock on a modifier with mask 0x10
        // it leaves four masks: 0, Lock, 0x10 and Lock|0x10.
        for (int subset = 0; subset < 8; ++subset) {
            std::uint16_t mask = 0;
            for (int bit = 0; bit < 3; ++bit)
                if (subset & (1 << bit))
                    mask |= locks[bit];
            if (std::find(combinations.begin(), combinations.end(), mask) == combinations.end())
                combinations.push_back(mask);
        }
        return combinations;
    }

    // Returns once the server has let go, so that another program may take the key as soon as this returns.
    void Ungrab(const Grab& G) {
        // Sends every ungrab request before waiting on any of them, then waits for each reply and
        // ignores its error.
        std::vector<xcb_void_cookie_t> cookies;
        for (std::uint16_t lock : LockCombinations())
            for (xcb_keycode_t code : G.Keycodes)
                cookies.push_back(
                    xcb_ungrab_key_checked(connection, code, root, static_cast<std::uint16_t>(G.Mask | lock)));
        for (const xcb_void_cookie_t& cookie : cookies)
            std::free(xcb_request_check(connection, cookie));
    }

    bool Release(HWND Window, int Id) {
        auto it = std::find_if(grabs.begin(), grabs.end(),
                               [&](const Grab& G) { return G.Window == Window && G.Id == Id; });
        if (it == grabs.end())
            return false;
        // The grab is copied before erase, because erase invalidates it.
        const Grab grab = *it;
        grabs.erase(it);
        Ungrab(grab);
        return true;
    }

    bool Take(HWND Window, int Id, UINT Modifiers, UINT Key) {
        // Drops any earlier grab with the same Window and Id first, so registering again replaces
        // it. This also happens when the new grab then fails.
        Release(Window, Id);
        if (connection == nullptr)
            return false;
        Grab grab{Window, Id, Modifiers, Key, KeycodesOf(KeysymsOf(Key)), X11Modifiers(Modifiers)};
        // Happens when the key has no keysym or no keycode produces one.
        if (grab.Keycodes.empty())
            return false;
        // Not owner_events: the press comes to the root window also while a window of the program has the focus
        // (a modal dialog, which would keep it from its shortcuts).
        std::vector<xcb_void_cookie_t> cookies;
        for (std::uint16_t lock : LockCombinations())
            for (xcb_keycode_t code : grab.Keycodes)
                cookies.push_back(xcb_grab_key_checked(connection, 0, root,
                                                       static_cast<std::uint16_t>(grab.Mask | lock), code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        // Another client holding any of the combinations answers BadAccess: then the key is not ours.
        bool refused = false;
        for (const xcb_void_cookie_t& cookie : cookies)
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                refused = true;
                std::free(error);
            }
        if (refused) {
            // Undoes the combinations that did succeed, so a refused key leaves no partial grab
            // behind.
            Ungrab(grab);
            return false;
        }
        grabs.push_back(std::move(grab));
        return true;
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        if (EventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(Message);
        // Masks off the high bit, which marks an event sent by another client, so that such events
        // are matched too.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        // Only presses delivered to the root window come from these grabs.
        if (key->event != root)
            return false;
        for (const Grab& grab : grabs) {
            if (std::find(grab.Keycodes.begin(), grab.Keycodes.end(), key->detail) == grab.Keycodes.end() ||
                (key->state & kUsedModifiers) != grab.Mask)
                continue;
            // A release of a grabbed key is swallowed as well, but only a press posts WM_HOTKEY.
            // Only the first matching grab is used.
            if (type == XCB_KEY_PRESS)
                PostMessage(grab.Window, WM_HOTKEY, static_cast<WPARAM>(grab.Id),
                            HotKeyParam(grab.Modifiers, grab.Key));
            return true;
        }
        return false;
    }

    // Null when no X11 display was found. Every grab call relies on it being set.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // One entry per Window and Id pair, in registration order.
    std::vector<Grab> grabs;
};

X11HotKeyService::X11HotKeyService() : impl_(new Impl) {}

X11HotKeyService::~X11HotKeyService() {
    delete impl_;
}

bool X11HotKeyService::Register(HWND Window, int Id, UINT Modifiers, UINT Key) {
    return impl_->Take(Window, Id, Modifiers, Key);
}

bool X11HotKeyService::Unregister(HWND Window, int Id) {
    return impl_->Release(Window, Id);
}

bool FakeHotKeyService::Register(HWND Window, int Id, UINT Modifiers, UINT Key) {
    Calls.push_back("Register " + std::to_string(Id) + " " + std::to_string(Modifiers) + " " +
                    std::to_string(Key));
    AppendFakeLog("HotKey " + Calls.back());
    // The old registration is dropped before the Taken check, like in Take, so a refused Register
    // still loses it.
    std::erase_if(Registered, [&](const Registration& R) { return R.Window == Window && R.Id == Id; });
    // Taken lists the modifier and key pairs that behave as held by another program.
    if (std::find(Taken.begin(), Taken.end(), std::pair{Modifiers, Key}) != Taken.end())
        return false;
    Registered.push_back({Window, Id, Modifiers, Key});
    return true;
}

bool FakeHotKeyService::Unregister(HWND Window, int Id) {
    Calls.push_back("Unregister " + std::to_string(Id));
    AppendFakeLog("HotKey " + Calls.back());
    // True only when a registration for Window and Id existed.
    return std::erase_if(Registered,
                         [&](const Registration& R) { return R.Window == Window && R.Id == Id; }) > 0;
}

// Posts to the first registration with exactly these modifiers and this key, and returns whether
// PostMessage succeeded. It returns false when nothing matches.
bool FakeHotKeyService::Press(UINT Modifiers, UINT Key) const {
    for (const Registration& r : Registered)
        if (r.Modifiers == Modifiers && r.Key == Key)
            return PostMessage(r.Window, WM_HOTKEY, static_cast<WPARAM>(r.Id), HotKeyParam(Modifiers, Key)) !=
                   FALSE;
    return false;
}

namespace {

// Set by SetHotKeyService. While it is non-null it overrides the default service.
HotKeyService* chosenService = nullptr;

HotKeyService& DefaultHotKeyService() {
    // Made at first use, once the application object exists; never destroyed, as its grabs end with the
    // program's connection to the display.
    static HotKeyService* const service = []() -> HotKeyService* {
        // The choice between the fake and the X11 service is made once, at first use.
        if (FakeRequested("QUOREL_HOTKEY"))
            return new FakeHotKeyService();
        return new X11HotKeyService();
    }();
    return *service;
}

} // namespace

HotKeyService& GetHotKeyService() {
    return chosenService != nullptr ? *chosenService : DefaultHotKeyService();
}

void SetHotKeyService(HotKeyService* Service) {
    chosenService = Service;
}

// Both calls go through whichever service is current at the time of the call.
BOOL RegisterHotKey(HWND Window, int Id, UINT Modifiers, UINT Key) {
    return GetHotKeyService().Register(Window, Id, Modifiers, Key) ? TRUE : FALSE;
}

BOOL UnregisterHotKey(HWND Window, int Id) {
    return GetHotKeyService().Unregister(Window, Id) ? TRUE : FALSE;
}

} // namespace win32
