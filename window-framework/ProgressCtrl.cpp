/*
 * Keeps a progress bar's range and position in atomic fields of its window record and tells the
 * framework when the bar needs repainting. The control's methods send PBM messages, which
 * ProgressProc turns into reads or updates of those fields. Both bounds are packed into one 64-bit
 * value, so a reader gets a matching pair.
 */
#include "ProgressCtrl.h"

#include "WindowManager.h"

#include <algorithm>

namespace {

// Keeps the position within the range; returns the range before.
LRESULT SetRange(HWND progress, int lower, int upper)
{
    const std::int64_t previous = progress->range.exchange(framework::PackRange(lower, upper));
    const int position = progress->position.load();
    // std::clamp needs its bounds in order, so they are sorted first and a reversed range also
    // works: with 100 to 0, position 150 becomes 100.
    progress->position.store(std::clamp(position, std::min(lower, upper), std::max(lower, upper)));
    framework::NotifyChanged(progress, framework::CHANGE_PROGRESS);
    // The old lower bound goes in the low word and the upper in the high word, so 0 to 100 returns
    // 100 * 65536 = 6553600.
    return MAKELRESULT(static_cast<WORD>(framework::RangeLower(previous)), static_cast<WORD>(framework::RangeUpper(previous)));
}

LRESULT SetPosition(HWND progress, int position)
{
    const std::int64_t range = progress->range.load();
    const int lower = framework::RangeLower(range);
    const int upper = framework::RangeUpper(range);
    const int clamped = std::clamp(position, std::min(lower, upper), std::max(lower, upper));
    const int previous = progress->position.exchange(clamped);
    // Setting the same position again, or one clamped to the same value, causes no repaint.
    if (previous != clamped)
        framework::NotifyChanged(progress, framework::CHANGE_PROGRESS);
    return previous;
}

}  // namespace

namespace framework {

LRESULT ProgressProc(HWND progress, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
        return SetRange(progress, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_GETRANGE: {
        const std::int64_t range = progress->range.load();
        return wParam ? RangeLower(range) : RangeUpper(range);
    }
    case PBM_SETPOS:
        return SetPosition(progress, static_cast<int>(wParam));
    case PBM_GETPOS:
        return progress->position.load();
    default:
        return 0;
    }
}

}  // namespace framework

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return framework::CreateControl(*this, framework::WindowKind::Progress, style, rect, parent, id, nullptr);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    // Each PBM_GETRANGE answers with one bound, lower for TRUE and upper for FALSE.
    lower = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, TRUE));
    upper = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, FALSE));
}
