/*
 * Gives Qt an accessibility interface for a widget, chosen by its window's kind, and tells a
 * listening screen reader of changes. Answers are pulled: the interfaces read the window record
 * anew at each call, and the only state kept is the name a static last announced. Changes are
 * pushed through TellAccessibility, which raises Qt events. Both ways use the same grouping of
 * overlapping pictures, so the picture standing in the tree is also the one whose interface
 * announces a new name.
 */
#include "QtAccessibility.h"

#include "Accessibility.h"
#include "PeerWidget.h"
#include "WindowManager.h"

#include <QAccessibleWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace framework::qt {

namespace {

// The type bits of a static's style hold one value, not separate flags, so they are masked out and
// compared whole.
bool IsPicture(HWND window)
{
    const DWORD type = window->style & SS_TYPEMASK;
    return window->kind == WindowKind::Static && (type == SS_BITMAP || type == SS_ICON);
}

bool ShowsWords(HWND picture) { return IsPicture(picture) && !AccessibleName(picture).empty(); }

// Returns a copy, with the lock released on return; DisplayOf therefore never holds one window's
// mutex while taking another's through these helpers.
RECT PlaceOf(HWND window)
{
    std::lock_guard lock(window->mutex);
    return window->rect;
}

// Exact to the pixel: a picture moved by one pixel belongs to a display of its own.
bool SamePlace(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A copy, so callers can walk the children and lock each of them without holding the parent's
// mutex.
std::vector<HWND> ChildrenOf(HWND window)
{
    std::lock_guard lock(window->mutex);
    return window->children;
}

// The pictures with words at `picture`'s place, in the order they were made.
std::vector<HWND> DisplayOf(HWND picture)
{
    // The picture needs a parent, whose children are searched. With A and B showing words and C
    // without any, all at one place, the result is A, B, whichever of the three was asked about.
    const RECT place = PlaceOf(picture);
    std::vector<HWND> display;
    for (HWND sibling : ChildrenOf(picture->parent)) {
        if (ShowsWords(sibling) && SamePlace(PlaceOf(sibling), place))
            display.push_back(sibling);
    }
    return display;
}

// The words the display shows now: those of its picture shown; empty while none is.
QString WordsOf(const std::vector<HWND>& display)
{
    // Should several be visible at once, the one made first gives the words.
    const auto shown = std::find_if(display.begin(), display.end(), [](HWND picture) { return picture->visible.load(); });
    return shown == display.end() ? QString() : QString::fromStdString(AccessibleName(*shown));
}

// A display stands in the tree as its first picture; decoration not at all.
bool InTree(HWND window)
{
    switch (window->kind) {
    case WindowKind::Static:
        // ShowsWords has to be tested first: a picture with words is found in its own display, so
        // front() has an element, while for one without words the list may be empty.
        return !IsPicture(window) || (ShowsWords(window) && DisplayOf(window).front() == window);
    case WindowKind::ToolTip:
        return false;
    default:
        return true;
    }
}

// A widget's window goes before the widget: then the interface says nothing of it.
class WindowInterface : public QAccessibleWidget {
public:
    WindowInterface(PeerWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

protected:
    // The cast holds because MakeInterface builds these interfaces for a PeerWidget only. Null
    // once the widget is detached, so each caller checks it.
    HWND Window() const { return static_cast<PeerWidget*>(widget())->Window(); }
};

// Count, lookup and index all go through Children(), so they agree on the order and on what is
// left out. The list is built anew for each call and may have changed in between, hence the range
// check in child().
class DialogInterface final : public WindowInterface {
public:
    explicit DialogInterface(PeerWidget* widget) : WindowInterface(widget, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QObject*> children = Children();
        return index >= 0 && index < static_cast<int>(children.size()) ? QAccessible::queryAccessibleInterface(children[index])
                                                                        : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QObject*> children = Children();
        // Compared by the object behind the interface, not by the interface's address. A null
        // child gives -1.
        const auto found = child ? std::find(children.begin(), children.end(), child->object()) : children.end();
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }

private:
    std::vector<QObject*> Children() const
    {
        std::vector<QObject*> children;
        if (const HWND window = Window()) {
            for (HWND child : ChildrenOf(window)) {
                // A child without a widget, such as a tooltip, is passed over.
                if (QWidget* widget = WidgetOf(child); widget && InTree(child))
                    children.push_back(widget);
            }
        }
        return children;
    }
};

class ButtonInterface final : public WindowInterface {
public:
    explicit ButtonInterface(PeerWidget* widget) : WindowInterface(widget, QAccessible::Button) {}

    QString text(QAccessible::Text which) const override
    {
        const HWND window = Window();
        if (!window)
            return {};
        if (which == QAccessible::Name)
            return WindowText(window);
        if (which == QAccessible::Description)
            return QString::fromStdString(AccessibleDescription(window));
        return WindowInterface::text(which);
    }

    // Press is put ahead of the actions the base class offers; those go back to the base in
    // doAction.
    QStringList actionNames() const override { return QStringList(pressAction()) << WindowInterface::actionNames(); }

    // Posted: the click may open a box, which must not hold up the screen reader's call.
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            WindowInterface::doAction(action);
            return;
        }
        if (const HWND window = Window())
            ::PostMessage(window, BM_CLICK);
    }
};

class ProgressInterface final : public WindowInterface, public QAccessibleValueInterface {
public:
    explicit ProgressInterface(PeerWidget* widget) : WindowInterface(widget, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the value interface is a second base class, and the caller gets a void
        // pointer, so the address must already be that base's.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return WindowInterface::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        const HWND window = Window();
        return window ? window->position.load() : 0;
    }
    // The bar shows the run; nobody else moves it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override
    {
        // Both bounds are unpacked from one atomic value, so no lock is needed; a window that has
        // gone reports 0.
        const HWND window = Window();
        return window ? RangeUpper(window->range.load()) : 0;
    }
    QVariant minimumValue() const override
    {
        const HWND window = Window();
        return window ? RangeLower(window->range.load()) : 0;
    }
    QVariant minimumStepSize() const override { return 1; }
};

// A text static, or the first picture of a display. Shown to Qt or not, a picture kept up for
// speed counts as shown only while its record is.
class StaticInterface final : public WindowInterface {
public:
    // Starting from the present name keeps the first TellIfRenamed from announcing a name that has
    // not changed.
    explicit StaticInterface(PeerWidget* widget) : WindowInterface(widget, QAccessible::StaticText), m_told(Name()) {}

    QString text(QAccessible::Text which) const override { return which == QAccessible::Name ? Name() : QString(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = WindowInterface::state();
        // The widget here may belong to a hidden picture while another of its display is shown, so
        // its own visibility is overruled: the label is invisible only while the display has no
        // words.
        if (const HWND window = Window(); window && IsPicture(window))
            state.invisible = WordsOf(DisplayOf(window)).isEmpty();
        return state;
    }

    // The name changed since a screen reader was last told: tell it. A frame can fall between the
    // old image going and the new one coming, when the display shows no words: that is no change.
    void TellIfRenamed()
    {
        const QString name = Name();
        // Names running "Two", empty, "Three" raise one event, at "Three"; "Two", empty, "Two"
        // raises none.
        if (name.isEmpty() || name == m_told)
            return;
        m_told = name;
        QAccessibleEvent event(widget(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }

private:
    QString Name() const
    {
        const HWND window = Window();
        if (!window)
            return {};
        return IsPicture(window) ? WordsOf(DisplayOf(window)) : WindowText(window);
    }

    QString m_told;
};

// Qt calls this for objects of every sort, so the type is checked first. Null means no interface
// from here, and Qt looks further. Qt keeps the interface it gets for an object and hands out the
// same one later, which lets a static remember what it told.
QAccessibleInterface* MakeInterface(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<PeerWidget*>(object);
    if (!widget || !widget->Window())
        return nullptr;
    switch (widget->Window()->kind) {
    case WindowKind::Dialog:
        return new DialogInterface(widget);
    case WindowKind::Button:
        return new ButtonInterface(widget);
    case WindowKind::Progress:
        return new ProgressInterface(widget);
    case WindowKind::Static:
        return new StaticInterface(widget);
    default:
        return nullptr;
    }
}

}  // namespace

AccessibleWindows::AccessibleWindows() { QAccessible::installFactory(MakeInterface); }

AccessibleWindows::~AccessibleWindows() { QAccessible::removeFactory(MakeInterface); }

void TellAccessibility(HWND window, UINT changes)
{
    QWidget* widget = WidgetOf(window);
    // Leaves early when nobody listens, before the display is searched.
    if (!widget || !QAccessible::isActive())
        return;
    if (window->kind == WindowKind::Progress && (changes & CHANGE_PROGRESS)) {
        QAccessibleValueChangeEvent event(widget, window->position.load());
        QAccessible::updateAccessibility(&event);
    }
    if (window->kind == WindowKind::Button && (changes & CHANGE_TEXT)) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // A change to any picture of a display goes to its first picture's interface. If one picture
    // was hidden and the next shown before this pass, the first call announces the new words and
    // the second finds them already told.
    if (ShowsWords(window) && (changes & (CHANGE_VISIBLE | CHANGE_TEXT))) {
        auto* display = dynamic_cast<StaticInterface*>(QAccessible::queryAccessibleInterface(WidgetOf(DisplayOf(window).front())));
        if (display)
            display->TellIfRenamed();
    }
}

}  // namespace framework::qt
