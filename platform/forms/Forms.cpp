#include "platform/forms/Forms.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

#include <langinfo.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "platform/forms/Menus.h"
#include "platform/forms/StringList.h"
#include "platform/win32/CloseRequests.h"
#include "platform/win32/Files.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

namespace forms {

void HandleEventException(std::exception_ptr Error) {
    Application().HandleException(std::move(Error));
}

TForm::TForm(QWidget* Owner) : TControl(Owner, Qt::Window) {
    win32::FollowKeyboard();
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetColor(clBtnFace);
    setAutoFillBackground(true);
    ApplyWindowFlags();
}

TForm::~TForm() {
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
}

std::string TForm::Caption() const {
    return windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Value) {
    setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetBorderStyle(TBorderStyle Value) {
    borderStyle_ = Value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
    formStyle_ = Value;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsSingle:
    case bsSizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint;
        break;
    }
    // A form with an owner stays above it. A window manager keeps a window above another only when it is
    // that window's transient, which Qt makes of dialogs and tool windows alone: an owned plain window is a
    // tool window (which, as the owned windows of the description, has no task-bar entry either).
    if (parentWidget() != nullptr && (flags & Qt::WindowType_Mask) == Qt::Window)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

TWindowState TForm::WindowState() const {
    if (isMinimized())
        return wsMinimized;
    if (isMaximized())
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState Value) {
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (Value == wsMinimized)
        state |= Qt::WindowMinimized;
    else if (Value == wsMaximized)
        state |= Qt::WindowMaximized;
    setWindowState(state);
}

bool TForm::CanResize(int& NewWidth, int& NewHeight) {
    bool resize = true;
    if (!CallEvent(OnCanResize, this, NewWidth, NewHeight, resize))
        return false;
    return resize;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const QSize extra = frameGeometry().size() - geometry().size();
    if (AWidth != Width() || AHeight != Height()) {
        if (!CanResize(AWidth, AHeight)) {
            AWidth = Width();
            AHeight = Height();
        }
    }
    move(ALeft, ATop);
    const QSize size(std::max(0, AWidth - extra.width()), std::max(0, AHeight - extra.height()));
    const bool resized = size != this->size();
    resize(size);
    if (resized && !isVisible())
        AlignControls(); // a hidden window gets its resize event only when shown
}

void TForm::DefaultHandler(TMessage& Message) {
    if (Message.Msg == win32::WM_WINDOWPOSCHANGING && Message.LParam != 0) {
        auto* pos = reinterpret_cast<win32::WINDOWPOS*>(Message.LParam);
        if ((pos->flags & win32::SWP_NOSIZE) == 0 && (pos->cx != Width() || pos->cy != Height())) {
            int w = pos->cx;
            int h = pos->cy;
            if (CanResize(w, h)) {
                pos->cx = w;
                pos->cy = h;
            } else {
                pos->flags |= win32::SWP_NOSIZE;
            }
        }
        return;
    }
    TControl::DefaultHandler(Message);
}

void TForm::PlaceAtFirstShow() {
    if (placed_)
        return;
    placed_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect area;
    switch (position_) {
    case poScreenCenter:
        area = screen->geometry();
        break;
    case poDesktopCenter:
        area = screen->virtualGeometry();
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        const QWidget* over = position_ == poOwnerFormCenter && parentWidget() != nullptr
                                  ? parentWidget()->window()
                                  : Application().MainForm();
        area = over != nullptr && over != this ? over->frameGeometry() : screen->geometry();
        break;
    }
    default:
        return;
    }
    move(area.left() + (area.width() - Width()) / 2, area.top() + (area.height() - Height()) / 2);
}

void TForm::SetVisible(bool Value) {
    if (Value) {
        if (!visible_) {
            PlaceAtFirstShow();
            visible_ = true;
            QPointer<TForm> self(this);
            CallEvent(OnShow, this);
            if (!self)
                return;
        }
        if (visible_)
            show();
        return;
    }
    if (!visible_ && isHidden())
        return;
    visible_ = false;
    QPointer<TForm> self(this);
    CallEvent(OnHide, this);
    if (self)
        hide();
}

void TForm::BringToFrontAndActivate() {
    Show();
    raise();
    activateWindow();
}

void TForm::Close() {
    close();
}

bool TForm::RunClose(TCloseAction& Action) {
    return CallEvent(OnClose, this, Action);
}

void TForm::closeEvent(QCloseEvent* Event) {
    Event->ignore();
    if (closing_)
        return;
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    QPointer<TForm> self(this);
    closing_ = true;
    const bool ran = RunClose(action);
    if (!self)
        return;
    closing_ = false;
    if (!ran || action == caNone)
        return;
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
    case caHide:
        SetVisible(false);
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        SetVisible(false);
        Release();
        break;
    default:
        break;
    }
}

void TForm::keyPressEvent(QKeyEvent* Event) {
    std::uint16_t key = VirtualKeyOf(Event->key(), Event->modifiers().testFlag(Qt::KeypadModifier));
    if (key == 0 || !OnKeyDown) {
        TControl::keyPressEvent(Event);
        return;
    }
    QPointer<TForm> self(this);
    CallEvent(OnKeyDown, this, key, ShiftStateOf(Event->modifiers(), QGuiApplication::mouseButtons()));
    if (key == 0)
        Event->accept();
    else if (self)
        TControl::keyPressEvent(Event);
}

void TForm::SetModalResult(TModalResult Value) {
    modalResult_ = Value;
    if (modal_ && Value != mrNone && modalLoop_ != nullptr)
        modalLoop_->quit();
}

TModalResult TForm::ShowModal() {
    if (modal_ || visible_)
        throw EClassLibraryError("Cannot make a visible window modal");
    const win32::FocusReturn focus(parentWidget());
    modal_ = true;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QPointer<TForm> self(this);
    BringToFrontAndActivate();
    QEventLoop loop;
    while (self && modalResult_ == mrNone) {
        // The end of the application ends the dialog too, as cancelled and without OnClose.
        if (Application().Terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        if (!self)
            break;
        modalLoop_ = nullptr;
        if (modalResult_ == mrNone)
            continue;
        // Ending the dialog is a close: OnClose may still keep it open (caNone).
        TCloseAction action = caHide;
        closing_ = true;
        const bool ran = RunClose(action);
        if (!self)
            break;
        closing_ = false;
        if (!ran || action == caNone)
            modalResult_ = mrNone;
    }
    if (!self)
        return mrCancel;
    modalLoop_ = nullptr;
    modal_ = false;
    SetVisible(false);
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::DoCreate() {
    CallEvent(OnCreate, this);
}

bool TForm::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::WindowActivate:
        CallEvent(OnActivate, this);
        break;
    case QEvent::WindowDeactivate:
        CallEvent(OnDeactivate, this);
        break;
    default:
        break;
    }
    return TControl::event(Event);
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
    forms_.clear();
    qtApp_.reset();
}

namespace {

// Every text of the program is UTF-8, Qt's own included; but Qt hands a window's title to X (WM_NAME) in the
// C library's character type, which the application object has just taken from the environment. In the
// POSIX locale (no LANG, or a LANG naming a locale that is not generated) a Chinese title would go out as
// Latin-1 and a window manager would show it garbled. The character type alone is made UTF-8: the same
// language when the machine has it in UTF-8, else the C library's own C.UTF-8.
void UseUtf8CharacterType() {
    const char* codeset = ::nl_langinfo(CODESET);
    if (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0)
        return;
    std::string language = std::setlocale(LC_CTYPE, nullptr);
    language = language.substr(0, language.find_first_of(".@"));
    for (const std::string& name : {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")})
        if (std::setlocale(LC_CTYPE, name.c_str()) != nullptr)
            return;
}

} // namespace

void TApplication::Initialize(int& Argc, char** Argv) {
    if (QCoreApplication::instance() == nullptr)
        qtApp_ = std::make_unique<QApplication>(Argc, Argv);
    UseUtf8CharacterType();
    QApplication::setQuitOnLastWindowClosed(false);
    terminated_ = false;
}

void TApplication::SetTitle(const std::string& Value) {
    title_ = Value;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::setApplicationName(QString::fromStdString(Value));
}

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
    if (mainForm_ == nullptr)
        mainForm_ = Form.get();
    forms_.push_back(std::move(Form));
}

int TApplication::Run() {
    QApplication::setQuitOnLastWindowClosed(false);
    int code = 0;
    if (mainForm_ != nullptr && !terminated_) {
        win32::WatchBlockedCloseRequests(mainForm_, [this] { EndProgram(); });
        mainForm_->BringToFrontAndActivate();
        if (!terminated_) {
            running_ = true;
            code = QApplication::exec();
            running_ = false;
        }
    }
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    qtApp_.reset();
    return code;
}

void TApplication::Terminate() {
    terminated_ = true;
    // Ends the message loop and every modal loop running inside it at once. A quit would first ask every
    // window to close, and a modal form that is no dialog box refuses: the quit was then refused and an
    // invisible process stayed. Outside Run there is no loop to end (an exit then would end the next loop
    // that starts instead).
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::EndProgram() {
    ending_ = true;
    win32::EndMessageBoxes();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = dynamic_cast<TForm*>(widget)) {
            if (form->Modal())
                form->SetModalResult(mrCancel);
        } else if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
    // The close waits until the loops of the modal windows have returned, so that it runs in the message
    // loop itself and not inside a box that is going away. A modal window that will not end is given up on.
    auto* wait = new QTimer(QCoreApplication::instance());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QObject::connect(wait, &QTimer::timeout, [this, wait, deadline] {
        if (QApplication::activeModalWidget() != nullptr && std::chrono::steady_clock::now() < deadline)
            return;
        wait->stop();
        wait->deleteLater();
        if (mainForm_ != nullptr && QApplication::activeModalWidget() == nullptr)
            mainForm_->Close();
        else
            Terminate();
    });
    wait->start(10);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

namespace {

bool IsInput(QEvent::Type Type) {
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool IsMouse(QEvent::Type Type) {
    return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease ||
           Type == QEvent::MouseButtonDblClick || Type == QEvent::MouseMove;
}

// Whether the mouse event that came to Window goes to a control that answers while the program waits.
bool ForAControlThatAnswers(const QWindow* Window, const QMouseEvent* Event) {
    QWidget* target = QWidget::mouseGrabber();
    if (target == nullptr) {
        QWidget* window = win32::WidgetOfWindow(Window);
        if (window == nullptr)
            return false;
        target = window->childAt(Event->position().toPoint());
    }
    for (QWidget* w = target; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
        if (AnswersWhileWaiting(w))
            return true;
    return false;
}

// The input that came while the program waited, each event for the window it came to, and the calls the
// program made meanwhile for later (TApplication::CallAfterWait), in their order. They are delivered once
// the program is back in the message loop the wait ran in: delivered inside a box that the waiting code
// shows when the wait is over, a click or a key for another window would find it blocked and be lost.
class HeldInput : public QObject {
public:
    explicit HeldInput(int LoopLevel) : QObject(QCoreApplication::instance()), loopLevel_(LoopLevel) {}

    void Add(QWindow* Window, const QEvent* Event) { items_.push_back({Window, CopyOf(Event), {}}); }
    void Add(std::function<void()> Call) { items_.push_back({nullptr, nullptr, std::move(Call)}); }
    bool Empty() const { return items_.empty(); }

    void DeliverWhenBack() {
        if (QThread::currentThread()->loopLevel() > loopLevel_) {
            QTimer::singleShot(10, this, [this] { DeliverWhenBack(); });
            return;
        }
        deleteLater();
        // Each delivery may run a loop of its own (a dialog); the rest waits for it.
        while (!items_.empty()) {
            Item item = std::move(items_.front());
            items_.pop_front();
            if (item.call)
                CallEvent(item.call);
            else if (!item.window.isNull())
                QCoreApplication::sendEvent(item.window.data(), item.event().get());
        }
    }

private:
    // Makes the event anew when it is delivered. A pointer event made earlier would not keep its positions:
    // it shares its point with the device, which every later event moves.
    static std::function<std::unique_ptr<QEvent>()> CopyOf(const QEvent* Event) {
        auto stamped = [](std::unique_ptr<QInputEvent> Made, quint64 Stamp) {
            Made->setTimestamp(Stamp);
            return std::unique_ptr<QEvent>(std::move(Made));
        };
        if (IsMouse(Event->type())) {
            const auto* m = static_cast<const QMouseEvent*>(Event);
            return [=, type = m->type(), at = m->position(), scene = m->scenePosition(),
                    global = m->globalPosition(), button = m->button(), buttons = m->buttons(),
                    modifiers = m->modifiers(), device = m->pointingDevice(), stamp = m->timestamp()] {
                return stamped(std::make_unique<QMouseEvent>(type, at, scene, global, button, buttons,
                                                             modifiers, device),
                               stamp);
            };
        }
        if (Event->type() == QEvent::Wheel) {
            const auto* w = static_cast<const QWheelEvent*>(Event);
            return [=, at = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
                    angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(),
                    phase = w->phase(), inverted = w->inverted(), source = w->source(),
                    device = w->pointingDevice(), stamp = w->timestamp()] {
                return stamped(std::make_unique<QWheelEvent>(at, global, pixels, angle, buttons, modifiers,
                                                             phase, inverted, source, device),
                               stamp);
            };
        }
        if (Event->type() == QEvent::Enter) {
            const auto* e = static_cast<const QEnterEvent*>(Event);
            return [=, at = e->position(), scene = e->scenePosition(), global = e->globalPosition(),
                    device = e->pointingDevice(), stamp = e->timestamp()] {
                return stamped(std::make_unique<QEnterEvent>(at, scene, global, device), stamp);
            };
        }
        std::shared_ptr<QEvent> copy(Event->clone());
        return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }

    struct Item {
        QPointer<QWindow> window;
        std::function<std::unique_ptr<QEvent>()> event;
        std::function<void()> call;
    };
    int loopLevel_;
    std::deque<Item> items_;
};

// What comes for the forms while the program waits (ProcessMessagesWhileWaiting) and would run the
// program's own handlers: closes and activations are kept here, posted messages in their queue, timers in
// Qt's, input in HeldInput. Closes, activations and posted messages come in once the wait is over, that is
// when the message loop runs timers again; the input comes after them (HeldInput). A close of the main form
// ends the wait at once, and with the program ending the input goes nowhere.
class HeldEvents : public QObject {
public:
    HeldEvents()
        : QObject(QCoreApplication::instance()),
          input_(new HeldInput(QThread::currentThread()->loopLevel())) {
        QCoreApplication::instance()->installEventFilter(this);
        win32::HoldPostedMessages(true);
        // A timer of its own (a zero one would be a queued call, which the wait delivers).
        QTimer::singleShot(1, this, [this] { Release(); });
    }

    static HeldEvents* Current() { return current_; }
    static HeldEvents* Begin() {
        if (current_ == nullptr)
            current_ = new HeldEvents;
        return current_;
    }
    bool MainFormCloseAsked() const { return mainFormCloseAsked_; }
    // The program's code waits and takes events (ProcessMessagesWhileWaiting) now.
    void SetWaiting(bool Value) { waiting_ = Value; }
    // Keeps Call with the held input while the program waits, and answers true. Once the wait is over (input
    // comes in no other way), everything held comes in now, and the caller runs Call itself after it.
    bool Add(std::function<void()> Call) {
        if (!waiting_) {
            Release();
            return false;
        }
        input_->Add(std::move(Call));
        return true;
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched->isWindowType() && IsInput(Event->type())) {
            if (waiting_)
                return HoldInput(static_cast<QWindow*>(Watched), Event);
            // The user's input after the wait: what was held comes in before it. (Qt's own, such as the leave
            // it sends a window that a modal window is about to block, is no input of the user's.)
            if (Event->spontaneous())
                Release();
            return false;
        }
        auto* form = dynamic_cast<TForm*>(Watched);
        if (form == nullptr)
            return false;
        switch (Event->type()) {
        case QEvent::Close:
            if (std::find(closes_.begin(), closes_.end(), form) == closes_.end())
                closes_.emplace_back(form);
            // Closing the main form ends the program: the boxes the rest of the wait's work shows are
            // answered at once, as nobody may be there to answer them.
            if (form == Application().MainForm()) {
                mainFormCloseAsked_ = true;
                win32::EndMessageBoxes();
            }
            Event->ignore();
            return true;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (std::find(activations_.begin(), activations_.end(), form) == activations_.end())
                activations_.emplace_back(form);
            return true;
        default:
            return false;
        }
    }

private:
    // Input comes to a window before the window hands it to its controls. A press on a control that
    // answers while the program waits goes on to it, and so does the rest of that press, to the release.
    bool HoldInput(QWindow* Window, QEvent* Event) {
        if (IsMouse(Event->type())) {
            const auto* mouse = static_cast<const QMouseEvent*>(Event);
            if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)
                mousePassing_ = ForAControlThatAnswers(Window, mouse);
            const bool passes =
                mousePassing_ || (Event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton &&
                                  ForAControlThatAnswers(Window, mouse));
            if (Event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                mousePassing_ = false;
            if (passes)
                return false;
        }
        input_->Add(Window, Event);
        Event->accept();
        return true;
    }

    void Release() {
        if (released_)
            return;
        released_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        current_ = nullptr;
        deleteLater();
        // A form's activation comes as the window stands now.
        for (const QPointer<TForm>& form : activations_) {
            if (form.isNull())
                continue;
            QEvent activation(form->isActiveWindow() ? QEvent::WindowActivate : QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(form.data(), &activation);
        }
        win32::HoldPostedMessages(false);
        for (const QPointer<TForm>& form : closes_)
            if (!form.isNull())
                form->Close();
        if (mainFormCloseAsked_ || input_->Empty())
            input_->deleteLater();
        else
            input_->DeliverWhenBack();
    }

    static inline HeldEvents* current_ = nullptr;
    bool waiting_ = false;
    HeldInput* input_;
    std::vector<QPointer<TForm>> closes_;
    std::vector<QPointer<TForm>> activations_;
    bool mainFormCloseAsked_ = false;
    bool mousePassing_ = false;
    bool released_ = false;
};

} // namespace

bool TApplication::ProcessMessagesWhileWaiting() {
    static bool processing = false;
    if (QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return true;
    if (!processing) {
        processing = true;
        QPointer<HeldEvents> held = HeldEvents::Begin();
        held->SetWaiting(true);
        // Input too: the held input is kept in its order, and a close the window system asks for (which Qt
        // counts as input) is seen at once.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        if (held != nullptr)
            held->SetWaiting(false);
        processing = false;
    }
    const HeldEvents* held = HeldEvents::Current();
    return !ending_ && !terminated_ && (held == nullptr || !held->MainFormCloseAsked());
}

bool TApplication::CallAfterWait(std::function<void()> Call) {
    HeldEvents* held = HeldEvents::Current();
    return held != nullptr && held->Add(std::move(Call));
}

win32::HWND TApplication::Handle() const {
    if (handle_ != nullptr)
        return handle_;
    return mainForm_ != nullptr ? mainForm_->Handle() : nullptr;
}

void TApplication::HandleException(std::exception_ptr Error) {
    try {
        std::rethrow_exception(std::move(Error));
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                OnException(mainForm_, e);
            } catch (...) {
                // An error in the error handler is not shown again.
            }
        } else {
            ShowException(e);
        }
    } catch (...) {
        ShowException(std::runtime_error("Unknown exception"));
    }
}

win32::HWND TApplication::BoxOwner() const {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return win32::HandleOf(modal);
    if (QWidget* keyboard = win32::KeyboardWindow())
        return win32::HandleOf(keyboard);
    return Handle();
}

void TApplication::ShowException(const std::exception& E) {
    std::string text = E.what();
    if (!text.empty() && text.back() != '.')
        text += '.';
    win32::MessageBox(BoxOwner(), text, title_.c_str(), win32::MB_OK | win32::MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, win32::UINT Flags) {
    return win32::MessageBox(BoxOwner(), Text, Caption.c_str(), Flags);
}

std::string TApplication::ExeName() const {
    return win32::GetModuleFileName();
}

TApplication& Application() {
    static TApplication application;
    return application;
}

int TScreen::Width() const {
    return win32::GetSystemMetrics(win32::SM_CXSCREEN);
}

int TScreen::Height() const {
    return win32::GetSystemMetrics(win32::SM_CYSCREEN);
}

TFont TScreen::IconFont() const {
    return TFont::FromQFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == cursor_)
        return;
    if (cursor_ != crDefault)
        QApplication::restoreOverrideCursor();
    cursor_ = Value;
    if (Value != crDefault)
        QApplication::setOverrideCursor(QCursor(CursorShapeOf(Value)));
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

namespace {

// Watches every paint of the program until one is of a widget in its window (a window whose own region its
// children cover may get no paint of its own), or until the fallback time is up. It belongs to the
// application, not to the window, so that a window freed by Call does not free the watch while it runs.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* Window, int FallbackMs, std::function<void()> Call)
        : QObject(QCoreApplication::instance()), window_(Window), call_(std::move(Call)) {
        QCoreApplication::instance()->installEventFilter(this);
        fallback_.setSingleShot(true);
        QObject::connect(&fallback_, &QTimer::timeout, this, [this] { Post(); });
        fallback_.start(FallbackMs);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (window_ == nullptr || (Event->type() == QEvent::Paint && Watched->isWidgetType() &&
                                   static_cast<QWidget*>(Watched)->window() == window_))
            Post();
        return false;
    }

private:
    void Post() {
        if (posted_)
            return;
        posted_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        fallback_.stop();
        // Queued: the paint seen here is the window's first, its children are painted after it, and the
        // picture goes to the screen once they all are.
        QTimer::singleShot(0, this, [this] {
            deleteLater();
            if (window_ != nullptr)
                CallEvent(call_);
        });
    }

    QPointer<QWidget> window_;
    std::function<void()> call_;
    QTimer fallback_;
    bool posted_ = false;
};

} // namespace

void CallAfterFirstPaint(QWidget* Window, int FallbackMs, std::function<void()> Call) {
    new FirstPaintWatch(Window, FallbackMs, std::move(Call));
}

} // namespace forms
