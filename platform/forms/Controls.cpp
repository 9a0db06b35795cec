/*
 * Puts the class library's control rules on a Qt widget: TControl turns Qt's mouse, enter/leave,
 * resize and show/hide events into class-library events run through CallEvent, and turns window
 * messages that arrive as win32::MessageEvent into calls to per-message handlers or to
 * DefWindowProc. It also lays out children that have an Align inside the client area. The mouse
 * rules rely on two flags: mouseInside_ prevents enter and leave from being reported twice, and
 * clicked_ links a left press to the release that may make a click. Layout follows every change of
 * size, alignment or visibility, except while a nested pass or DisableAlign holds it.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <vector>

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>

#include "platform/forms/Menus.h"
#include "platform/win32/Window.h"

namespace forms {

namespace {

// Right and middle map to their own buttons; every other button value, including the extra side
// buttons and Qt::NoButton, is reported as mbLeft.
TMouseButton ButtonOf(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

} // namespace

// crDefault reaches the arrow here, but SetCursor never passes it in: it unsets the cursor
// instead, so the parent's cursor shows.
Qt::CursorShape CursorShapeOf(TCursor Cursor) {
    switch (Cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Builds the bit set one flag at a time; for example, Ctrl+Shift with the left button held gives
// 0x01|0x04|0x08 = 0x0D. The Meta key and any buttons other than the three listed are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState shift = 0;
    if (Modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (Modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

// The Disabled group is left alone.
void SetEnabledColor(QPalette& Palette, QPalette::ColorRole Role, const QColor& Color) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        Palette.setColor(group, Role, Color);
}

// Mouse tracking makes mouseMoveEvent fire without a button held. font_ starts as a copy of the
// widget's font, and its OnChange hook makes any later change (SetFont, or edits through Font())
// call FontChanged. A child created after its parent was shown stays hidden in Qt until show(), so
// a non-window child is shown here.
TControl::TControl(QWidget* Parent, Qt::WindowFlags Flags) : QWidget(Parent, Flags) {
    setMouseTracking(true);
    font_ = TFont::FromQFont(font());
    font_.OnChange = [this] { FontChanged(); };
    if (Parent != nullptr && !Flags.testFlag(Qt::Window))
        show();
}

// Unhooks the font so that a font change during destruction cannot call FontChanged on a widget
// that is being torn down.
TControl::~TControl() { font_.OnChange = nullptr; }

namespace {

// The flag is kept as a dynamic Qt property, so AnswersWhileWaiting can read it from any QWidget,
// not only from a TControl.
constexpr const char* kAnswersWhileWaiting = "formsAnswersWhileWaiting";

} // namespace

void TControl::SetAnswersWhileWaiting(bool Value) {
    setProperty(kAnswersWhileWaiting, Value);
}

// A widget that was never given the property reads as false, as does nullptr.
bool AnswersWhileWaiting(const QWidget* Control) {
    return Control != nullptr && Control->property(kAnswersWhileWaiting).toBool();
}

std::string TControl::Name() const { return objectName().toStdString(); }

void TControl::SetName(const std::string& Name) { setObjectName(QString::fromStdString(Name)); }

win32::HWND TControl::Handle() const { return win32::HandleOf(this); }

// Negative sizes are clamped, so SetWidth(-5) gives width 0. When nothing changes it returns early
// and skips the parent's re-layout.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == x() && ATop == y() && AWidth == width() && AHeight == height())
        return;
    const bool resized = AWidth != width() || AHeight != height();
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // A hidden widget gets its resize event only when shown; the children must follow now.
    if (resized && !isVisible())
        AlignControls();
    // The parent's layout then places this control again, so for alTop only the new height
    // survives, for alLeft only the width, and for alClient none of the values.
    if (align_ != alNone)
        ParentRealign();
}

// Only the control's own hidden flag counts; a hidden parent does not make this false.
bool TControl::Visible() const { return !isHidden(); }

void TControl::SetVisible(bool Value) {
    if (Value == Visible())
        return;
    setVisible(Value);
}

// isEnabledTo(parent) ignores a disabled ancestor; a window has no parent to measure against, so
// its plain state is used.
bool TControl::Enabled() const { return isWindow() ? isEnabled() : isEnabledTo(parentWidget()); }

void TControl::SetEnabled(bool Value) { setEnabled(Value); }

// The text is kept even while ShowHint is off, so SetShowHint(true) brings the tooltip back.
void TControl::SetHint(const std::string& Value) {
    hint_ = Value;
    setToolTip(showHint_ ? QString::fromStdString(hint_) : QString());
}

void TControl::SetShowHint(bool Value) {
    showHint_ = Value;
    SetHint(hint_);
}

void TControl::SetColor(TColor Value) {
    color_ = Value;
    ColorChanged();
}

// crDefault unsets the cursor instead of mapping it, so the widget shows its parent's cursor.
void TControl::SetCursor(TCursor Value) {
    cursor_ = Value;
    if (Value == crDefault)
        unsetCursor();
    else
        setCursor(QCursor(CursorShapeOf(Value)));
}

void TControl::SetAlign(TAlign Value) {
    if (Value == align_)
        return;
    align_ = Value;
    ParentRealign();
}

TControl* TControl::ParentControl() const { return dynamic_cast<TControl*>(parentWidget()); }

// Qt hides a widget when its parent changes, so visibility is read first and show() is called
// again. A window being moved into a parent counts as visible.
void TControl::SetParent(QWidget* Parent) {
    const bool visible = Visible() || isWindow();
    setParent(Parent);
    if (Parent != nullptr && visible)
        show();
    ParentRealign();
}

// The font colour goes to the three text roles, in the enabled groups only, so a disabled control
// keeps its greyed text.
void TControl::FontChanged() {
    setFont(font_.ToQFont());
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        SetEnabledColor(p, role, ToQColor(font_.Color()));
    setPalette(p);
    update();
}

void TControl::ColorChanged() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color_));
    setPalette(p);
    update();
}

// resizeEvent keeps the inner widget covering the whole control after this first placement;
// passing nullptr only forgets it.
void TControl::SetInnerWidget(QWidget* Inner) {
    inner_ = Inner;
    if (inner_ != nullptr) {
        inner_->setParent(this);
        inner_->setGeometry(rect());
        inner_->show();
    }
}

void TControl::ParentRealign() {
    if (TControl* parent = ParentControl())
        parent->AlignControls();
}

// Calls made while the count is already 0 do nothing; the layout runs only on the call that brings
// the count down to 0.
void TControl::EnableAlign() {
    if (alignDisabled_ > 0 && --alignDisabled_ == 0)
        AlignControls();
}

// aligning_ stops nested passes: a child's resize during the layout runs its OnResize, and a
// handler that moves an aligned child would otherwise call back in here.
void TControl::AlignControls() {
    if (aligning_ || alignDisabled_ > 0)
        return;
    aligning_ = true;
    // Hidden children, windows and children without an Align take no space.
    std::vector<TControl*> children;
    for (QObject* child : QObject::children())
        if (auto* control = dynamic_cast<TControl*>(child);
            control != nullptr && !control->isWindow() && control->align_ != alNone && !control->isHidden())
            children.push_back(control);
    // Collects the children with one Align and stable-sorts them, so children in equal positions
    // keep their child order.
    auto take = [&](TAlign align, auto before) {
        std::vector<TControl*> group;
        for (TControl* c : children)
            if (c->align_ == align)
                group.push_back(c);
        std::stable_sort(group.begin(), group.end(), before);
        return group;
    };
    // r is the space still free. For example, in a 200x100 parent, an alTop child of height 20
    // takes rows 0-19 and r starts at 20; an alBottom child of height 10 goes to y = 99+1-10 = 90
    // and r ends at 89; an alLeft child then gets height 89-20+1 = 70.
    QRect r = rect();
    for (TControl* c : take(alTop, [](TControl* a, TControl* b) { return a->y() < b->y(); })) {
        c->setGeometry(r.left(), r.top(), r.width(), c->height());
        r.setTop(r.top() + c->height());
    }
    // Sorted by lower edge, lowest first, so the lowest child is placed against the bottom edge.
    for (TControl* c : take(alBottom, [](TControl* a, TControl* b) {
             return a->y() + a->height() > b->y() + b->height();
         })) {
        c->setGeometry(r.left(), r.bottom() + 1 - c->height(), r.width(), c->height());
        r.setBottom(r.bottom() - c->height());
    }
    for (TControl* c : take(alLeft, [](TControl* a, TControl* b) { return a->x() < b->x(); })) {
        // When the top and bottom groups overfill the parent, r.height() goes negative, so the
        // height is clamped to 0.
        c->setGeometry(r.left(), r.top(), c->width(), std::max(0, r.height()));
        r.setLeft(r.left() + c->width());
    }
    for (TControl* c : take(alRight, [](TControl* a, TControl* b) {
             return a->x() + a->width() > b->x() + b->width();
         })) {
        c->setGeometry(r.right() + 1 - c->width(), r.top(), c->width(), std::max(0, r.height()));
        r.setRight(r.right() - c->width());
    }
    // The comparator never orders two children, so the child order stays; every alClient child
    // gets the same remaining rectangle.
    for (TControl* c : take(alClient, [](TControl*, TControl*) { return false; }))
        c->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
    aligning_ = false;
}

// An empty handler removes the entry, so the message falls back to DefaultHandler.
void TControl::SetMessageHandler(win32::UINT Msg, TMessageHandler Handler) {
    if (Handler)
        messageHandlers_[Msg] = std::move(Handler);
    else
        messageHandlers_.erase(Msg);
}

// The message goes to win32::DefWindowProc for this control's handle, and its result is stored in
// Message.Result.
void TControl::DefaultHandler(TMessage& Message) {
    Message.Result = win32::DefWindowProc(Handle(), Message.Msg, Message.WParam, Message.LParam);
}

void TControl::Click() { CallEvent(OnClick, this); }

void TControl::DblClick() { CallEvent(OnDblClick, this); }

void TControl::ChildMouseEnter(TControl* Child) {
    if (TControl* parent = ParentControl())
        parent->ChildMouseEnter(Child);
}

void TControl::ChildMouseLeave(TControl* Child) {
    if (TControl* parent = ParentControl())
        parent->ChildMouseLeave(Child);
}

// The flag is set before the parent is told, so a nested report for the same entry returns at
// once. The parent's handler may free this control; the QPointer then reads null and MouseEntered
// is skipped.
void TControl::ReportEnter() {
    if (mouseInside_)
        return;
    mouseInside_ = true;
    QPointer<TControl> self(this);
    if (TControl* parent = ParentControl())
        parent->ChildMouseEnter(this);
    if (self)
        MouseEntered();
}

void TControl::ReportLeave() {
    if (!mouseInside_)
        return;
    mouseInside_ = false;
    QPointer<TControl> self(this);
    if (TControl* parent = ParentControl())
        parent->ChildMouseLeave(this);
    if (self)
        MouseLeft();
}

bool TControl::event(QEvent* Event) {
    if (Event->type() == win32::MessageEvent::EventType) {
        auto* m = static_cast<win32::MessageEvent*>(Event);
        TMessage message{m->Msg, m->WParam, m->LParam, 0};
        auto handler = messageHandlers_.find(m->Msg);
        if (handler != messageHandlers_.end()) {
            const TMessageHandler run = handler->second; // the handler may replace itself
            CallEvent(run, message);
        } else {
            DefaultHandler(message);
        }
        m->Result = message.Result;
        m->accept(); // DefaultHandler did the default handling, where wanted
        return true;
    }
    // Showing or hiding an aligned child changes which children AlignControls collects, so the
    // parent lays out again.
    if ((Event->type() == QEvent::ShowToParent || Event->type() == QEvent::HideToParent) && align_ != alNone)
        ParentRealign();
    return QWidget::event(Event);
}

// Accepting stops the press from reaching the parent widget. Only a left press arms clicked_ for
// the release.
void TControl::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    const TMouseButton button = ButtonOf(Event->button());
    if (button == mbLeft)
        clicked_ = true;
    const QPoint p = Event->position().toPoint();
    CallEvent(OnMouseDown, this, button, ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

// Qt sends this in place of the second press, so mousePressEvent does not run and clicked_ is left
// unset.
void TControl::mouseDoubleClickEvent(QMouseEvent* Event) {
    Event->accept();
    const TMouseButton button = ButtonOf(Event->button());
    QPointer<TControl> self(this);
    // The second press of a double click makes no click of its own.
    if (button == mbLeft)
        DblClick();
    if (!self)
        return;
    const QPoint p = Event->position().toPoint();
    CallEvent(OnMouseDown, this, button, ShiftStateOf(Event->modifiers(), Event->buttons()) | ssDouble, p.x(),
              p.y());
}

void TControl::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
    const TMouseButton button = ButtonOf(Event->button());
    const QPoint p = Event->position().toPoint();
    // Computed before any handler runs, so the later checks test where the release happened.
    const bool over = rect().contains(p);
    QPointer<TControl> self(this);
    // The last button up ends the capture of the control it went to, whatever the handlers do: a capture that
    // outlived its press would keep every later click from the rest of the program.
    if (Event->buttons() == Qt::NoButton && QWidget::mouseGrabber() == this)
        releaseMouse();
    // A click needs both the press on this control and the release inside it. For example, a press
    // at (5,5) followed by a release at (-3,5) clears clicked_ and gives no OnClick, but OnMouseUp
    // still fires.
    if (button == mbLeft && clicked_) {
        clicked_ = false;
        if (over)
            Click();
        if (!self)
            return;
    }
    CallEvent(OnMouseUp, this, button, ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
    if (!self)
        return;
    // The menu comes after OnMouseUp and only for a right release inside the control.
    if (button == mbRight && over)
        PopupContextMenu(Event->globalPosition().toPoint());
}

// Accepted so that moves are not passed on to the parent widget.
void TControl::mouseMoveEvent(QMouseEvent* Event) {
    Event->accept();
    const QPoint p = Event->position().toPoint();
    QPointer<TControl> self(this);
    if (Event->buttons() != Qt::NoButton) {
        // Qt reports no enter or leave while a button is held; the class library does, to this control.
        if (rect().contains(p))
            ReportEnter();
        else
            ReportLeave();
        if (!self)
            return;
    }
    CallEvent(OnMouseMove, this, ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TControl::enterEvent(QEnterEvent*) {
    // Qt sends the enter it held back during a press on release; it is not news when the press reported it.
    ReportEnter();
}

void TControl::leaveEvent(QEvent*) { ReportLeave(); }

// The inner widget and the aligned children are placed before OnResize, so the handler sees the
// final layout.
void TControl::resizeEvent(QResizeEvent*) {
    if (inner_ != nullptr)
        inner_->setGeometry(rect());
    AlignControls();
    CallEvent(OnResize, this);
}

void TControl::contextMenuEvent(QContextMenuEvent* Event) {
    // The popup menu comes with the release of the right button (mouseReleaseEvent).
    Event->accept();
}

// Walks up through TControl parents only and stops at the first one whose menu has AutoPopup;
// PopupComponent is the control that owns the menu, which need not be the control that was
// clicked.
void TControl::PopupContextMenu(QPoint GlobalPos) {
    for (TControl* c = this; c != nullptr; c = c->ParentControl()) {
        if (c->popupMenu_ != nullptr && c->popupMenu_->AutoPopup) {
            c->popupMenu_->PopupComponent = c;
            c->popupMenu_->Popup(GlobalPos.x(), GlobalPos.y());
            return;
        }
    }
}

} // namespace forms
