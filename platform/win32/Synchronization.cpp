// Events, waits and sleeps, all on the installed clock.

#include "Objects.h"

#include <chrono>

using win32::Clock;
using win32::detail::Event;
using win32::detail::Fail;
using win32::detail::TheObjects;

namespace win32::api {

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES /*security*/, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    // Events here are reachable by handle only, so a name is refused rather than ignored.
    if (name) {
        Fail(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HANDLE handle = TheObjects().Add(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
    if (!handle)
        Fail(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

BOOL ResetEvent(HANDLE event)
{
    const auto object = TheObjects().Get<Event>(event);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    const auto event = TheObjects().Get<Event>(object);
    if (!event) {
        Fail(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // An event already signalled answers at once, before the clock is involved, even with a
    // time-out of 0.
    if (event->Consume())
        return WAIT_OBJECT_0;
    // INFINITE needs its own case: taken as a count, 0xFFFFFFFF milliseconds would be a finite
    // wait of about 49.7 days.
    const Clock::Duration timeout =
        milliseconds == INFINITE ? Clock::Duration::max() : std::chrono::milliseconds(milliseconds);
    // With a read attached to the event, the wait is handed to AwaitRead, whose result is returned
    // as it is.
    if (const auto reader = event->Reader())
        return win32::detail::AwaitRead(*reader, object, *event, timeout);
    // Only I/O signals our events, so with none outstanding an endless wait could never end.
    if (milliseconds == INFINITE) {
        Fail(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // With no read attached, the full time is spent on the clock and the event is not looked at
    // again.
    win32::CurrentClock().SleepFor(timeout);
    return WAIT_TIMEOUT;
}

void Sleep(DWORD milliseconds)
{
    win32::CurrentClock().SleepFor(std::chrono::milliseconds(milliseconds));
}

}  // namespace win32::api
