#include "ThreadStack.h"

#include <windows.h>

std::size_t CurrentThreadStackSize()
{
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return high - low;
}
