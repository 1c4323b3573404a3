#include "DeviceContext.h"

#include "WindowManager.h"
#include "Wnd.h"

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, m_hDC); }

CDC* CWnd::GetDC()
{
    auto* dc = new CDC;
    dc->m_hDC = ::GetDC(m_hWnd);
    return dc;
}

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc)
        return 0;
    const int released = ::ReleaseDC(m_hWnd, dc->m_hDC);
    delete dc;
    return released;
}

// GetDC(nullptr) is the screen's.
HDC GetDC(HWND window) { return new HDC__{window, nullptr}; }

int ReleaseDC(HWND, HDC dc)
{
    if (!dc)
        return 0;
    delete dc;
    return 1;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!dc || (index != LOGPIXELSX && index != LOGPIXELSY))
        return 0;
    return framework::CurrentBackend().ScreenDpi(dc->window, index);
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (!window || !paint)
        return nullptr;
    *paint = {};
    paint->hdc = new HDC__{window, framework::CurrentBackend().PaintContext(window)};
    ::GetClientRect(window, &paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    delete paint->hdc;
    return TRUE;
}
