// Icons: shared resource handles, loaded by id and kept for the life of the process.

#include "Resources.h"
#include "WindowManager.h"

#include "FrameworkConstants.h"

#include <map>

HICON LoadIcon(HINSTANCE, LPCTSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (!framework::FindIcon(id))
        return nullptr;
    static std::mutex mutex;
    static std::map<UINT, HICON__> icons;
    std::lock_guard lock(mutex);
    return &icons.try_emplace(id, HICON__{id}).first->second;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (!dc || !icon)
        return FALSE;
    framework::CurrentBackend().DrawIcon(dc, x, y, icon);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return framework::ICON_SIZE;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return framework::SMALL_ICON_SIZE;
    default:
        return 0;
    }
}
