// Interfaces as files. Writes are synchronous on either kind of handle. Reads are overlapped: one
// that finds no report waiting stays outstanding and is completed inside the wait on its event.

#include "Objects.h"

#include <algorithm>
#include <map>

using win32::Clock;
using win32::ReadOutcome;
using win32::detail::Event;
using win32::detail::Fail;
using win32::detail::File;
using win32::detail::Hold;
using win32::detail::Kind;
using win32::detail::TheObjects;

namespace {

// The status values Windows leaves in OVERLAPPED::Internal.
constexpr ULONG_PTR kStatusPending = 0x103;
constexpr ULONG_PTR kStatusCancelled = 0xC0000120;

// Internal 0 is the success status. Callers signal the event after this, so whoever it wakes finds
// both fields filled in.
void Completed(OVERLAPPED& overlapped, DWORD bytes)
{
    overlapped.Internal = 0;
    overlapped.InternalHigh = bytes;
}

}  // namespace

namespace win32::detail {

std::shared_ptr<Hold> TakeHold(const std::string& path, const std::shared_ptr<HidConnection>& connection)
{
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Hold>> holds;
    std::lock_guard lock(mutex);
    std::erase_if(holds, [](const auto& entry) { return entry.second.expired(); });
    if (const auto it = holds.find(path); it != holds.end()) {
        auto hold = it->second.lock();
        return hold->owner == std::this_thread::get_id() ? hold : nullptr;
    }
    if (!connection->Claim())
        return nullptr;
    auto hold = std::make_shared<Hold>();
    hold->owner = std::this_thread::get_id();
    hold->claimant = connection;
    holds.emplace(path, hold);
    return hold;
}

// The report is staged in file.report, so the caller's buffer stays untouched unless a report has
// arrived. The caller must have checked that the layout exists and inputBytes is not 0. With
// inputBytes 9 and no report IDs, idBytes is 1: the device's bytes go to report[1] to report[8]
// and report[0] becomes 0. With numbered reports the device sends the ID itself, so reading starts
// at report[0].
ReadOutcome ReceiveReport(File& file, std::uint8_t* buffer, Clock::Duration timeout)
{
    std::vector<std::uint8_t>& report = file.report;
    const std::size_t idBytes = file.layout->numbered ? 0 : 1;
    std::size_t length = 0;
    const ReadOutcome outcome = file.connection->Read(std::span(report).subspan(idBytes), length, timeout);
    if (outcome != ReadOutcome::Report)
        return outcome;
    if (idBytes)
        report[0] = 0;
    // The staging buffer is reused, so without this a short report would be followed by the tail
    // of an earlier one.
    std::fill(report.begin() + static_cast<std::ptrdiff_t>(idBytes + length), report.end(), 0);
    std::copy(report.begin(), report.end(), buffer);
    return outcome;
}

// Does nothing when no read is outstanding. The cancelled status is stored before the event is
// set, so a thread woken by the event does not still see the pending status.
void AbandonRead(File& file)
{
    if (!file.pending)
        return;
    file.pending->overlapped->Internal = kStatusCancelled;
    // The event is looked up again by its handle, so one closed since the read began is skipped.
    if (const auto event = TheObjects().Get<Event>(file.pending->event)) {
        event->SetReader(nullptr);
        event->Set();
    }
    file.pending.reset();
}

// Holds file.io for the whole wait, so a cancel or close from another thread blocks until this
// returns.
DWORD AwaitRead(File& file, HANDLE event, Event& eventObject, Clock::Duration timeout)
{
    std::lock_guard io(file.io);
    // The read may have been completed or cancelled while this thread waited for the lock; the
    // event's own state then gives the answer at once.
    if (!file.pending || file.pending->event != event)
        return eventObject.Consume() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;

    Clock& clock = CurrentClock();
    // Taken before the read, so time spent before a failure counts: with a 100 ms time-out and a
    // failure after 30 ms, the sleep below lasts the remaining 70 ms.
    const Clock::Duration start = clock.Now();
    switch (ReceiveReport(file, file.pending->buffer, timeout)) {
    case ReadOutcome::Report:
        Completed(*file.pending->overlapped, file.layout->inputBytes);
        file.pending.reset();
        eventObject.SetReader(nullptr);
        // Set then Consume acts as signal and wait in one: a manual-reset event stays signalled,
        // an auto-reset one is left clear.
        eventObject.Set();
        eventObject.Consume();
        return WAIT_OBJECT_0;
    case ReadOutcome::TimedOut:
        // The read stays pending, so a later wait on the same event takes it up again.
        return WAIT_TIMEOUT;
    case ReadOutcome::Failed:
        break;
    }
    // The interface broke: no report can come, so the wait runs out its time.
    if (timeout == Clock::Duration::max())
        return WAIT_FAILED;
    clock.SleepUntil(Later(start, timeout));
    return WAIT_TIMEOUT;
}

}  // namespace win32::detail

namespace win32::api {

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD disposition, DWORD flags, HANDLE /*templateFile*/)
{
    constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
    if (!fileName || disposition != OPEN_EXISTING || (access & kReadWrite) != kReadWrite) {
        Fail(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<win32::HidConnection> connection = win32::CurrentHidHost()->Open(fileName);
    if (!connection) {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto hold = win32::detail::TakeHold(fileName, connection);
    if (!hold) {
        Fail(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<File>();
    file->hold = std::move(hold);
    file->layout = connection->Layout();
    if (file->layout)
        file->report.resize(file->layout->inputBytes);
    file->connection = std::move(connection);
    file->overlapped = (flags & FILE_FLAG_OVERLAPPED) != 0;
    HANDLE handle = TheObjects().Add(std::move(file));
    if (!handle) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL WriteFile(HANDLE fileHandle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    const auto file = TheObjects().Get<File>(fileHandle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    std::shared_ptr<Event> event;
    if (overlapped) {
        event = TheObjects().Get<Event>(overlapped->hEvent);
        if (!event)
            return Fail(ERROR_INVALID_PARAMETER);
        event->Reset();
    }
    if (!buffer || bytesToWrite == 0)
        return Fail(ERROR_INVALID_USER_BUFFER);
    if (file->hold->broken)
        return Fail(ERROR_DEVICE_NOT_CONNECTED);
    if (!file->connection->Write(std::span(static_cast<const std::uint8_t*>(buffer), bytesToWrite))) {
        file->hold->broken = true;
        return Fail(ERROR_DEVICE_NOT_CONNECTED);
    }
    if (bytesWritten)
        *bytesWritten = bytesToWrite;
    if (overlapped) {
        Completed(*overlapped, bytesToWrite);
        event->Set();
    }
    return TRUE;
}

BOOL ReadFile(HANDLE fileHandle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    const auto file = TheObjects().Get<File>(fileHandle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (!file->overlapped || !overlapped || !file->layout || file->layout->inputBytes == 0)
        return Fail(ERROR_NOT_SUPPORTED);
    const auto event = TheObjects().Get<Event>(overlapped->hEvent);
    if (!event)
        return Fail(ERROR_INVALID_PARAMETER);
    // Windows' rule: the buffer takes a whole input report.
    if (!buffer || bytesToRead < file->layout->inputBytes)
        return Fail(ERROR_INVALID_USER_BUFFER);

    std::lock_guard io(file->io);
    if (file->pending)
        return Fail(ERROR_NOT_SUPPORTED);
    event->Reset();
    if (file->hold->broken)
        return Fail(ERROR_DEVICE_NOT_CONNECTED);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    switch (win32::detail::ReceiveReport(*file, bytes, Clock::Duration::zero())) {
    case ReadOutcome::Report:
        Completed(*overlapped, file->layout->inputBytes);
        if (bytesRead)
            *bytesRead = file->layout->inputBytes;
        event->Set();
        return TRUE;
    case ReadOutcome::Failed:
        return Fail(ERROR_DEVICE_NOT_CONNECTED);
    case ReadOutcome::TimedOut:
        break;
    }
    file->pending = win32::detail::PendingRead{bytes, overlapped->hEvent, overlapped};
    overlapped->Internal = kStatusPending;
    event->SetReader(file);
    return Fail(ERROR_IO_PENDING);
}

// Succeeds even with nothing outstanding. Taking the lock first means a wait that is receiving a
// report finishes before the cancel.
BOOL CancelIo(HANDLE fileHandle)
{
    const auto file = TheObjects().Get<File>(fileHandle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    std::lock_guard io(file->io);
    win32::detail::AbandonRead(*file);
    return TRUE;
}

BOOL CloseHandle(HANDLE object)
{
    // An unknown handle is treated like a device information set, so both end in
    // ERROR_INVALID_HANDLE.
    switch (TheObjects().KindOf(object).value_or(Kind::DeviceInfoSet)) {
    case Kind::File:
        // Removed from the table first, so no new call can reach the file while this one waits for
        // the lock. If two threads close the same handle, one gets the object and the other the
        // error.
        if (const auto file = TheObjects().Remove<File>(object)) {
            // Declared inside the branch, so the mutex is unlocked before `file` can drop the last
            // reference and destroy it.
            std::lock_guard io(file->io);
            win32::detail::AbandonRead(*file);
            return TRUE;
        }
        break;
    case Kind::Event:
        if (TheObjects().Remove<Event>(object))
            return TRUE;
        break;
    case Kind::DeviceInfoSet:
        // Sets are released with SetupDiDestroyDeviceInfoList.
        break;
    }
    return Fail(ERROR_INVALID_HANDLE);
}

}  // namespace win32::api
