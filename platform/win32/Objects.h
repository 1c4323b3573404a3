#pragma once
// The objects behind our layer's handles: device information sets, open interfaces and events.
// A handle is a number into one table; a closed handle is never reused, so a stale one fails
// instead of reaching another object.

#include "HidHost.h"
#include "ReportDescriptor.h"
#include "Win32Api.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace win32::detail {

enum class Kind { DeviceInfoSet, File, Event };

struct DeviceInfoSet {
    static constexpr Kind kKind = Kind::DeviceInfoSet;
    std::vector<std::string> paths;
};

struct File;

struct Event {
    static constexpr Kind kKind = Kind::Event;
    Event(bool manualReset, bool signalled) : manualReset(manualReset), signalled(signalled) {}

    void Set();
    void Reset();
    // Whether it is signalled; an auto-reset event is reset by the wait that sees it.
    bool Consume();
    void SetReader(std::shared_ptr<File> reader);
    // The file whose outstanding read will signal this event, if any.
    std::shared_ptr<File> Reader();

    std::mutex mutex;
    const bool manualReset;
    bool signalled;
    std::weak_ptr<File> reader;
};

struct PendingRead {
    std::uint8_t* buffer;
    HANDLE event;
    OVERLAPPED* overlapped;
};

// What the handles one thread opens on one interface share (the slot's two handles are one user,
// as a Windows mutex is its owning thread's however often it waits on it): the claim that keeps
// the interface theirs alone, made by the first handle's connection and held until the last one
// closes; and whether a report has been lost on the interface. A lost report means the device can
// no longer hold a whole image, so from then on every transfer on any of the handles fails at once.
struct Hold {
    std::thread::id owner;
    std::shared_ptr<HidConnection> claimant;
    std::atomic<bool> broken{false};
};

// The calling thread's hold on `path`: the one it has, or a new one claimed through `connection`.
// Nothing when another thread or process holds the interface.
std::shared_ptr<Hold> TakeHold(const std::string& path, const std::shared_ptr<HidConnection>& connection);

struct File {
    static constexpr Kind kKind = Kind::File;

    std::shared_ptr<HidConnection> connection;
    std::shared_ptr<Hold> hold;
    bool overlapped = false;
    std::optional<ReportLayout> layout;  // none when the descriptor cannot be read or parsed
    // Held while a read is under way, so a cancel waits for it and nothing lands afterwards.
    std::mutex io;
    std::optional<PendingRead> pending;
    std::vector<std::uint8_t> report;  // one whole input report, report ID byte first
};

class Objects {
public:
    Objects();

    // Nothing when the table is full.
    template <class T>
    HANDLE Add(std::shared_ptr<T> object)
    {
        return AddEntry(T::kKind, std::move(object));
    }

    template <class T>
    std::shared_ptr<T> Get(HANDLE handle)
    {
        return std::static_pointer_cast<T>(Find(handle, T::kKind, false));
    }

    template <class T>
    std::shared_ptr<T> Remove(HANDLE handle)
    {
        return std::static_pointer_cast<T>(Find(handle, T::kKind, true));
    }

    std::optional<Kind> KindOf(HANDLE handle);
    std::size_t Count();
    std::size_t SetLimit(std::size_t limit);

private:
    struct Entry {
        Kind kind;
        std::shared_ptr<void> object;
    };

    HANDLE AddEntry(Kind kind, std::shared_ptr<void> object);
    std::shared_ptr<void> Find(HANDLE handle, Kind kind, bool remove);

    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, Entry> m_entries;
    std::uintptr_t m_next;
    std::size_t m_limit;
};

Objects& TheObjects();

// Reads. The caller holds file.io for the first two.
// Places the next input report in `buffer` as Windows delivers it: report ID byte first (0 put in
// front for a device without numbered reports), layout->inputBytes long, zero-filled behind a
// shorter report.
ReadOutcome ReceiveReport(File& file, std::uint8_t* buffer, Clock::Duration timeout);
// Ends the outstanding read as cancelled, which signals its event as on Windows; nothing lands in
// its buffer afterwards.
void AbandonRead(File& file);
// The wait on `event` for the outstanding read of `file`: completes it when a report comes.
DWORD AwaitRead(File& file, HANDLE event, Event& eventObject, Clock::Duration timeout);

void SetLastError(DWORD error);

// Records `error` for GetLastError and returns FALSE, for the operations' failure paths.
BOOL Fail(DWORD error);

}  // namespace win32::detail
