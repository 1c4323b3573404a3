#include "DialogUnits.h"

#include "FrameworkConstants.h"
#include "WindowCalls.h"
#include "WindowRecord.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace framework {

SIZE DialogBaseUnits(const DialogTemplate& dialog)
{
    if (dialog.style & DS_SETFONT) {
        for (const FontBaseUnits& font : KNOWN_DIALOG_FONTS) {
            if (dialog.font.face && std::strcmp(font.face, dialog.font.face) == 0 && font.pointSize == dialog.font.pointSize)
                return {font.cx, font.cy};
        }
    }
    return {SYSTEM_FONT_BASE_X, SYSTEM_FONT_BASE_Y};
}

RECT DialogUnitsToPixels(SIZE baseUnits, SHORT x, SHORT y, SHORT cx, SHORT cy)
{
    const int left = ::MulDiv(x, baseUnits.cx, DIALOG_UNITS_PER_BASE_X);
    const int top = ::MulDiv(y, baseUnits.cy, DIALOG_UNITS_PER_BASE_Y);
    return {left, top, left + ::MulDiv(cx, baseUnits.cx, DIALOG_UNITS_PER_BASE_X),
            top + ::MulDiv(cy, baseUnits.cy, DIALOG_UNITS_PER_BASE_Y)};
}

}  // namespace framework

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Division truncates toward zero, so adding half the divisor away from zero rounds halves away.
    const std::int64_t result = (product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!dialog || !rect || dialog->baseUnits.cx == 0)
        return FALSE;
    const SIZE units = dialog->baseUnits;
    *rect = {::MulDiv(rect->left, units.cx, framework::DIALOG_UNITS_PER_BASE_X),
             ::MulDiv(rect->top, units.cy, framework::DIALOG_UNITS_PER_BASE_Y),
             ::MulDiv(rect->right, units.cx, framework::DIALOG_UNITS_PER_BASE_X),
             ::MulDiv(rect->bottom, units.cy, framework::DIALOG_UNITS_PER_BASE_Y)};
    return TRUE;
}
