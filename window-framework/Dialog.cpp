#include "Dialog.h"

#include "DialogUnits.h"
#include "FrameworkConstants.h"
#include "Resources.h"
#include "WinApp.h"
#include "WindowManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

bool IsPushButton(HWND window)
{
    const DWORD type = window->style & BS_TYPEMASK;
    return window->kind == framework::WindowKind::Button && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool IsTabStop(HWND window)
{
    return (window->style & WS_TABSTOP) && window->visible.load() && window->enabled.load();
}

bool IsWithin(HWND window, HWND ancestor)
{
    for (HWND w = window; w; w = framework::IsChildWindow(w) ? w->parent : nullptr) {
        if (w == ancestor)
            return true;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal()
{
    const framework::DialogTemplate* dialog = framework::FindDialogTemplate(m_nIDHelp);
    if (!dialog || m_hWnd)
        return framework::DIALOG_FAILED;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (CWnd* main = AfxGetMainWnd(); !owner && main && main != this)
        owner = main->m_hWnd;

    CreateFromTemplate(*dialog, owner);
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    m_ended.store(false);
    m_nModalResult.store(static_cast<int>(framework::DIALOG_FAILED));
    m_hWnd->modal.store(true);

    // TRUE: the dialog leaves the focus to the first control it can take.
    const bool focusFirst = SendMessage(WM_INITDIALOG) != FALSE;
    if (focusFirst && !m_ended.load()) {
        if (const HWND first = NextTabStop(false))
            ::SetFocus(first);
    }
    if (!m_ended.load()) {
        const bool placedAtOrigin = dialog->x == 0 && dialog->y == 0 && !(dialog->style & DS_ABSALIGN);
        if (placedAtOrigin || (dialog->style & DS_CENTER))
            CenterWindow();
        ShowWindow(SW_SHOW);
        framework::CurrentBackend().RunModalLoop(m_hWnd, m_ended);
    }

    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    DestroyWindow();
    return m_nModalResult.load();
}

void CDialog::CreateFromTemplate(const framework::DialogTemplate& dialog, HWND owner)
{
    const SIZE units = framework::DialogBaseUnits(dialog);
    RECT client = framework::DialogUnitsToPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
    if (owner && !(dialog.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ::ClientToScreen(owner, &origin);
        client = {client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    }
    const HWND window = framework::CreateWindowRecord(
        {framework::WindowKind::Dialog, 0, dialog.style & ~WS_VISIBLE, dialog.exStyle, owner, client, dialog.caption, 0, units,
         &dialog},
        this);
    for (const framework::DialogItemTemplate& item : dialog.items) {
        const framework::WindowKind kind =
            item.windowClass == framework::ControlClass::Static ? framework::WindowKind::Static : framework::WindowKind::Button;
        framework::CreateWindowRecord({kind, item.id, item.style | WS_CHILD, item.exStyle, window,
                                       framework::DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy), item.text,
                                       item.image, {0, 0}, nullptr},
                                      nullptr);
    }
}

// The window may be destroyed as soon as `m_ended` is set: its handle is read before.
void CDialog::EndDialog(int result)
{
    const HWND window = m_hWnd;
    m_nModalResult.store(result);
    m_ended.store(true);
    if (window)
        framework::CurrentBackend().WakeModalLoop(window);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    return msg && IsWithin(msg->hwnd, m_hWnd) && IsDialogMessage(msg);
}

BOOL CDialog::IsDialogMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)
        return FALSE;
    if (msg->message == WM_KEYDOWN)
        framework::ShowKeyboardCues(framework::TopLevelOf(m_hWnd));
    if (msg->wParam == VK_TAB) {
        if (msg->message == WM_KEYDOWN) {
            if (const HWND next = NextTabStop(::GetKeyState(VK_SHIFT) < 0))
                ::SetFocus(next);
        }
        return TRUE;
    }
    if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE)
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        const HWND button = msg->wParam == VK_RETURN ? DefaultButton() : nullptr;
        const int id = msg->wParam == VK_ESCAPE ? IDCANCEL : button ? button->id : IDOK;
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    return TRUE;
}

HWND CDialog::NextTabStop(bool backwards) const
{
    std::vector<HWND> stops;
    {
        std::lock_guard lock(m_hWnd->mutex);
        std::copy_if(m_hWnd->children.begin(), m_hWnd->children.end(), std::back_inserter(stops), IsTabStop);
    }
    if (stops.empty())
        return nullptr;
    if (backwards)
        std::reverse(stops.begin(), stops.end());
    const auto focus = std::find(stops.begin(), stops.end(), ::GetFocus());
    return focus == stops.end() || focus + 1 == stops.end() ? stops.front() : *(focus + 1);
}

HWND CDialog::DefaultButton() const
{
    const HWND focus = ::GetFocus();
    if (focus && IsPushButton(focus) && IsWithin(focus, m_hWnd))
        return focus;
    std::lock_guard lock(m_hWnd->mutex);
    for (HWND child : m_hWnd->children) {
        if (IsPushButton(child) && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return child;
    }
    return nullptr;
}
