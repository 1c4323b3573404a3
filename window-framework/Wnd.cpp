#include "Wnd.h"

#include "Menu.h"
#include "WinApp.h"
#include "WindowManager.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND window) { return window ? window->wnd : nullptr; }

void CWnd::GetWindowText(CString& text) const
{
    if (!m_hWnd) {
        text.Empty();
        return;
    }
    std::lock_guard lock(m_hWnd->mutex);
    text = m_hWnd->text.c_str();
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    const HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    RECT area;
    if (owner && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &area);
    else
        area = framework::CurrentBackend().ScreenWorkArea();
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG left = area.left + (area.right - area.left - width) / 2;
    const LONG top = area.top + (area.bottom - area.top - height) / 2;
    ::MoveWindow(m_hWnd, left, top, width, height, FALSE);
}

DWORD CWnd::GetStyle() const
{
    DWORD style = m_hWnd->style & ~(WS_VISIBLE | WS_DISABLED);
    if (m_hWnd->visible.load())
        style |= WS_VISIBLE;
    if (!m_hWnd->enabled.load())
        style |= WS_DISABLED;
    return style;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    if (!::GetSystemMenu(m_hWnd, revert))
        return nullptr;
    return m_hWnd->systemMenu.get();
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG* current = framework::CurrentMessage();
    if (!current || current->hwnd != m_hWnd)
        return 0;
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        *result = 0;
        return OnCommand(wParam, lParam);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    *result = entry->pfn(this, wParam, lParam);
    return TRUE;
}

// A command no handler of the window takes goes on to the application, as a top-level window's
// commands do.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (OnCmdMsg(id, code))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return !framework::IsChildWindow(m_hWnd) && app && app->OnCmdMsg(id, code);
}

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

void CWnd::OnPaint() { Default(); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

void CWnd::OnClose() { Default(); }
