/*
 * Checks the win32 layer that carries window messages and window functions over to Qt widgets. A
 * handle from HandleOf names a widget: SendMessage hands it a MessageEvent at once and returns the
 * Result the widget set, while PostMessage queues the event for the event loop.
 * WindowFunctionsTest shows a frameless top-level window with one child, so that geometry, show
 * states, z-order, system commands, capture and the screen size can be checked against what Qt
 * reports for the same widgets. Tests that change what is shown process events before they check.
 */
#include "platform/win32/Window.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/QtApp.h"

namespace {

// Records the number of each message it gets and answers with WParam + LParam, so a test can see
// both the delivery and the result that comes back. Any other event goes on to QWidget.
class Receiver : public QWidget {
public:
    std::vector<win32::UINT> received;

protected:
    bool event(QEvent* e) override {
        if (e->type() != win32::MessageEvent::EventType)
            return QWidget::event(e);
        auto* m = static_cast<win32::MessageEvent*>(e);
        received.push_back(m->Msg);
        // For example, WParam 2 and LParam 3 give 5, the value SendMessage must return below.
        m->Result = static_cast<win32::LRESULT>(m->WParam + static_cast<win32::WPARAM>(m->LParam));
        return true;
    }
};

class WindowTest : public ::testing::Test {
protected:
    // Creates the program's one application object before any widget is made.
    static void SetUpTestSuite() { testing_support::EnsureQApplication(); }
};

TEST_F(WindowTest, SendDeliversAtOnceAndReturnsTheResult) {
    Receiver r;
    // The result 5 shows that the Result set by the handler comes back through SendMessage.
    EXPECT_EQ(win32::SendMessage(win32::HandleOf(&r), win32::WM_USER + 1000, 2, 3), 5);
    EXPECT_EQ(r.received, std::vector<win32::UINT>{win32::WM_USER + 1000});
}

TEST_F(WindowTest, PostArrivesOnlyWhenEventsAreProcessed) {
    Receiver r;
    // Posting succeeds, but nothing is delivered until the event loop runs.
    EXPECT_EQ(win32::PostMessage(win32::HandleOf(&r), 2030, 0, 0), win32::TRUE);
    EXPECT_TRUE(r.received.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(r.received, std::vector<win32::UINT>{2030});
}

// Once the widget is destroyed, its old handle must name nothing: sending gives 0, posting gives
// FALSE, and the null handle maps to no widget.
TEST_F(WindowTest, StaleAndNullHandlesNameNoWindow) {
    auto r = std::make_unique<Receiver>();
    win32::HWND handle = win32::HandleOf(r.get());
    EXPECT_TRUE(win32::IsWindow(handle));
    r.reset();
    EXPECT_FALSE(win32::IsWindow(handle));
    EXPECT_EQ(win32::SendMessage(handle, 1, 0, 0), 0);
    EXPECT_EQ(win32::PostMessage(handle, 1, 0, 0), win32::FALSE);
    EXPECT_EQ(win32::WidgetOf(nullptr), nullptr);
}

TEST_F(WindowTest, PlainWidgetIgnoresMessages) {
    QWidget w;
    // A widget that does not handle MessageEvent leaves the result at 0.
    EXPECT_EQ(win32::SendMessage(win32::HandleOf(&w), 2030, 7, 7), 0);
}

} // namespace

namespace {

using namespace win32;

class WindowFunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::EnsureQApplication(); }
    void SetUp() override {
        // With no frame, the frame geometry equals the geometry set here, which the rectangle and
        // move tests rely on.
        top.setWindowFlag(Qt::FramelessWindowHint);
        top.setGeometry(100, 80, 300, 200);
        // The child is owned by top through Qt's parent, so it is destroyed with the fixture and
        // never deleted here.
        child = new QWidget(&top);
        child->setGeometry(10, 20, 50, 40);
        top.show();
        // Lets the queued show take effect before a test looks at the window.
        QCoreApplication::processEvents();
    }
    HWND Top() const { return HandleOf(&top); }

    QWidget top;
    QWidget* child = nullptr;
};

// One row of the ShowWindow table: the name gives the test case its name, and visible and showCmd
// are what IsWindowVisible and the placement must report afterwards.
struct ShowCase {
    const char* name;
    int before; // SW_ command applied first (0: none)
    int command;
    bool visible;
    UINT showCmd;
};

class ShowWindowTest : public WindowFunctionsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowWindowTest, GivesTheStateItNames) {
    const ShowCase& c = GetParam();
    if (c.before != 0)
        ShowWindow(Top(), c.before);
    ShowWindow(Top(), c.command);
    QCoreApplication::processEvents();
    EXPECT_EQ(IsWindowVisible(Top()) != FALSE, c.visible);
    WINDOWPLACEMENT placement;
    ASSERT_EQ(GetWindowPlacement(Top(), &placement), TRUE);
    EXPECT_EQ(placement.showCmd, c.showCmd);
}

// Placement reports the state the window would be shown in, not whether it is shown. Hiding a
// normal window still gives SW_SHOWNORMAL, a minimized window counts as visible, and restoring
// from either maximized or minimized gives SW_SHOWNORMAL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowWindowTest,
    ::testing::Values(ShowCase{"Hide", 0, SW_HIDE, false, SW_SHOWNORMAL},
                      ShowCase{"Maximize", 0, SW_SHOWMAXIMIZED, true, SW_SHOWMAXIMIZED},
                      ShowCase{"Minimize", 0, SW_MINIMIZE, true, SW_SHOWMINIMIZED},
                      ShowCase{"RestoreMaximized", SW_SHOWMAXIMIZED, SW_RESTORE, true, SW_SHOWNORMAL},
                      ShowCase{"RestoreMinimized", SW_MINIMIZE, SW_RESTORE, true, SW_SHOWNORMAL},
                      ShowCase{"ShowNormalAfterMaximize", SW_SHOWMAXIMIZED, SW_SHOWNORMAL, true, SW_SHOWNORMAL},
                      ShowCase{"ShowAfterHide", SW_HIDE, SW_SHOW, true, SW_SHOWNORMAL}),
    testing_support::CaseName());

// SW_RESTORE on a window that was maximized before it was minimized brings it back maximized, not
// to its normal size.
TEST_F(WindowFunctionsTest, RestoreAfterMinimizingAMaximizedWindowMaximizesAgain) {
    ShowWindow(Top(), SW_SHOWMAXIMIZED);
    ShowWindow(Top(), SW_MINIMIZE);
    EXPECT_EQ(IsIconic(Top()), TRUE);
    ShowWindow(Top(), SW_RESTORE);
    EXPECT_EQ(IsIconic(Top()), FALSE);
    EXPECT_EQ(IsZoomed(Top()), TRUE);
}

// Full screen stands for the description's maximized window that covers the screen: it counts as zoomed.
TEST_F(WindowFunctionsTest, AFullScreenWindowIsZoomed) {
    ShowWindowFullScreen(Top());
    EXPECT_EQ(IsZoomed(Top()), TRUE);
    ShowWindow(Top(), SW_SHOWNORMAL);
    EXPECT_EQ(IsZoomed(Top()), FALSE);
}

TEST_F(WindowFunctionsTest, ShowWindowReportsWhetherItWasVisible) {
    // The result is the visibility before the call: TRUE for the first hide and FALSE for the
    // second.
    EXPECT_EQ(ShowWindow(Top(), SW_HIDE), TRUE);
    EXPECT_EQ(ShowWindow(Top(), SW_HIDE), FALSE);
    // By now top is hidden, so the child was not visible and FALSE comes back. Maximizing only
    // shows the child; it does not become a window of its own.
    EXPECT_EQ(ShowWindow(HandleOf(child), SW_SHOWMAXIMIZED), FALSE); // a child is only shown
    EXPECT_FALSE(child->isWindow());
}

// Worked numbers: top spans 100,80 to 100+300,80+200; the child at 10,20 inside it lies at 110,100
// to 160,140 on the screen; its client rectangle starts at 0,0. Point 5,6 in the child is 115,106
// on the screen, which is 15,26 in top's client area. A null handle gives FALSE.
TEST_F(WindowFunctionsTest, RectanglesOfTopLevelAndChild) {
    RECT r;
    ASSERT_EQ(GetWindowRect(Top(), &r), TRUE);
    EXPECT_EQ(r, (RECT{100, 80, 400, 280}));
    ASSERT_EQ(GetWindowRect(HandleOf(child), &r), TRUE);
    EXPECT_EQ(r, (RECT{110, 100, 160, 140}));
    ASSERT_EQ(GetClientRect(HandleOf(child), &r), TRUE);
    EXPECT_EQ(r, (RECT{0, 0, 50, 40}));
    POINT p{5, 6};
    ASSERT_EQ(ClientToScreen(HandleOf(child), &p), TRUE);
    EXPECT_EQ(p, (POINT{115, 106}));
    ASSERT_EQ(ScreenToClient(Top(), &p), TRUE);
    EXPECT_EQ(p, (POINT{15, 26}));
    EXPECT_EQ(GetWindowRect(nullptr, &r), FALSE);
}

// A top-level window moves in screen coordinates, and a child moves in its parent's coordinates.
TEST_F(WindowFunctionsTest, MoveWindowPlacesTopLevelOnScreenAndChildInItsParent) {
    MoveWindow(Top(), 20, 30, 320, 240, TRUE);
    MoveWindow(HandleOf(child), 1, 2, 3, 4, TRUE);
    QCoreApplication::processEvents();
    EXPECT_EQ(top.frameGeometry(), QRect(20, 30, 320, 240));
    EXPECT_EQ(child->geometry(), QRect(1, 2, 3, 4));
}

// A window that keeps its size (as a form whose minimum size is reached) but may move.
class FixedSizeWindow : public QWidget {
protected:
    // Refuses any change of size by adding SWP_NOSIZE to the WINDOWPOS that LParam points to, so
    // the move is carried out with the size left as it was. Every other message returns false.
    bool event(QEvent* e) override {
        if (e->type() != MessageEvent::EventType)
            return QWidget::event(e);
        auto* m = static_cast<MessageEvent*>(e);
        if (m->Msg != WM_WINDOWPOSCHANGING)
            return false;
        reinterpret_cast<WINDOWPOS*>(m->LParam)->flags |= SWP_NOSIZE;
        return true;
    }
};

// The move to 50,60 happens, but the size stays at 100 by 100 because the window added SWP_NOSIZE
// while the move was being made.
TEST_F(WindowFunctionsTest, RefusedSizeStillMoves) {
    FixedSizeWindow w;
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.setGeometry(0, 0, 100, 100);
    w.show();
    MoveWindow(HandleOf(&w), 50, 60, 10, 10, TRUE);
    EXPECT_EQ(w.frameGeometry(), QRect(50, 60, 100, 100));
}

// Switching to topmost and back is seen in the extended style, and each time the window must stay
// shown and keep its geometry.
TEST_F(WindowFunctionsTest, TopMostSwitchesWithoutHidingTheWindow) {
    EXPECT_EQ(GetWindowLong(Top(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    SetWindowPos(Top(), HWND_TOPMOST, 100, 80, 300, 200, SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(Top(), GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_TRUE(top.isVisible());
    EXPECT_EQ(top.geometry(), QRect(100, 80, 300, 200));
    // SWP_NOMOVE and SWP_NOSIZE make the zero position and size be ignored.
    SetWindowPos(Top(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(Top(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(top.isVisible());
    EXPECT_EQ(top.geometry(), QRect(100, 80, 300, 200));
}

// No handler in top answers these messages, so the default handling acts on the widget: it
// maximizes, restores and minimizes it, and WM_CLOSE hides it.
TEST_F(WindowFunctionsTest, DefaultHandlingOfCloseAndSystemCommands) {
    SendMessage(Top(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(IsZoomed(Top()), TRUE);
    SendMessage(Top(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(IsZoomed(Top()), FALSE);
    SendMessage(Top(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(IsIconic(Top()), TRUE);
    SendMessage(Top(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(top.isVisible());
}

// The close posted to w is dropped because w is destroyed before delivery, while the close posted
// to top is still carried out.
TEST_F(WindowFunctionsTest, PostedCloseIsSkippedForAWindowGoneMeanwhile) {
    auto w = std::make_unique<QWidget>();
    w->show();
    ASSERT_EQ(PostMessage(HandleOf(w.get()), WM_CLOSE, 0, 0), TRUE);
    PostMessage(Top(), WM_CLOSE, 0, 0);
    w.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(top.isVisible());
}

TEST_F(WindowFunctionsTest, PostedMessagesArriveInOrder) {
    Receiver r;
    for (UINT m = 2024; m < 2030; ++m)
        PostMessage(HandleOf(&r), m, 0, 0);
    QCoreApplication::processEvents();
    // Posted messages come out in the order they were posted.
    EXPECT_EQ(r.received, (std::vector<UINT>{2024, 2025, 2026, 2027, 2028, 2029}));
}

TEST_F(WindowFunctionsTest, CaptureAndScreenSize) {
    // SetCapture returns the window that held the capture before, which is none here.
    EXPECT_EQ(SetCapture(HandleOf(child)), nullptr);
    EXPECT_EQ(GetCapture(), HandleOf(child));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
    // An index these metrics do not cover gives 0.
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

// What the boss key hides: every shown window, a menu and a dialog included; hidden windows and the children
// of windows are not top-level windows of their own.
TEST_F(WindowFunctionsTest, VisibleTopLevelWindowsAreTheShownWindowsMenusAndDialogs) {
    // Never shown, so it must not be listed.
    QWidget hidden;
    QDialog dialog;
    dialog.show();
    QMenu menu;
    menu.addAction("播放/暂停");
    menu.popup({10, 10});
    QCoreApplication::processEvents();
    std::vector<HWND> windows = VisibleTopLevelWindows();
    // Both lists are sorted because the test only compares which windows are listed, not their
    // order.
    std::sort(windows.begin(), windows.end());
    std::vector<HWND> expected = {Top(), HandleOf(&dialog), HandleOf(&menu)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(windows, expected);
    menu.close();
    dialog.hide();
    // After the menu and the dialog go, only top remains. Its child is never listed.
    EXPECT_EQ(VisibleTopLevelWindows(), std::vector<HWND>{Top()});
}

// Hiding the window that has the keyboard gives it to the last shown window that had it before (a window
// manager would; without one it would stay nobody's), or to the modal window that is open; hiding another
// window leaves the keyboard where it is.
TEST_F(WindowTest, HidingTheWindowWithTheKeyboardGivesItToTheOneBefore) {
    // Called before any window takes the keyboard, so the layer follows each of the windows below
    // as it gets it.
    win32::FollowKeyboard();
    QWidget main, list, captures;
    // Shows the window, gives it the keyboard and waits until Qt reports it active.
    auto activate = [](QWidget& Window) {
        Window.show();
        win32::GiveKeyboard(&Window);
        return QTest::qWaitForWindowActive(&Window);
    };
    ASSERT_TRUE(activate(main));
    ASSERT_TRUE(activate(captures));
    // The order main, captures, list leaves list with the keyboard. Hiding list should hand the
    // keyboard to captures, and then hiding captures should hand it to main.
    ASSERT_TRUE(activate(list));
    EXPECT_EQ(win32::KeyboardWindow(), &list);
    win32::ShowWindow(win32::HandleOf(&list), win32::SW_HIDE);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &captures; }));
    // A plain Qt hide, not ShowWindow, hands the keyboard back as well.
    captures.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));

    // A box over a modal window: the modal window gets the keyboard back.
    QWidget options, box;
    options.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(activate(options));
    box.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(activate(box));
    // Main takes the keyboard last, yet while options is modal, main is blocked and must not get
    // it back when box goes.
    ASSERT_TRUE(activate(main)) << "the main window had it last, but is blocked";
    win32::GiveKeyboard(&box);
    box.hide();
    // Box is the window with the keyboard, so hiding it passes the keyboard to options, the modal
    // window that is still open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &options; }));
    // A window without the keyboard goes: the keyboard stays.
    list.show();
    list.hide();
    // Gives any wrong hand-over time to show before the check.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &options);
}

// The program's own loop runs the dialog's loop inside it; the dialog window may be hidden meanwhile (as the
// boss key hides it) while its loop still runs.
TEST_F(WindowFunctionsTest, InsideModalLoopWhileADialogRunsEvenWhenItIsHidden) {
    // No dialog's loop is running yet.
    EXPECT_FALSE(InsideModalLoop());
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    // program stands for the program's own event loop, and dialogLoop is the dialog's loop run
    // inside it.
    QEventLoop program, dialogLoop;
    std::vector<bool> seen;
    QTimer::singleShot(0, [&] {
        seen.push_back(InsideModalLoop()); // the program's loop alone
        // Queued from inside the program loop, so it runs only once dialogLoop.exec has started.
        QTimer::singleShot(0, [&] {
            dialog.show();
            seen.push_back(InsideModalLoop());
            dialog.hide();
            seen.push_back(InsideModalLoop());
            // Ends the inner loop, so the next step runs after the dialog has returned.
            dialogLoop.quit();
        });
        dialogLoop.exec();
        seen.push_back(InsideModalLoop()); // the dialog has returned
        program.quit();
    });
    program.exec();
    // Expected values: false in the program loop alone, true with the dialog shown, still true
    // once it is hidden while its loop runs, and false after the loop returns.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}

} // namespace
