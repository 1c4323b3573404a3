#include "Objects.h"

#include "Handles.h"

#include <utility>

namespace win32::detail {

namespace {

// Handle numbers start well away from 0 (NULL) and step past values a caller might forge.
constexpr std::uintptr_t kFirstHandle = 0x1000;
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::size_t kDefaultHandleLimit = 1 << 16;

thread_local DWORD t_lastError = 0;

}  // namespace

void Event::Set()
{
    std::lock_guard lock(mutex);
    signalled = true;
}

void Event::Reset()
{
    std::lock_guard lock(mutex);
    signalled = false;
}

// Reads and clears under one lock, so of two threads that see an auto-reset event signalled once,
// just one gets true.
bool Event::Consume()
{
    std::lock_guard lock(mutex);
    const bool was = signalled;
    if (!manualReset)
        signalled = false;
    return was;
}

// Stored as a weak reference, so an event does not keep a closed file and its connection alive. A
// null pointer removes the link.
void Event::SetReader(std::shared_ptr<File> file)
{
    std::lock_guard lock(mutex);
    reader = std::move(file);
}

std::shared_ptr<File> Event::Reader()
{
    std::lock_guard lock(mutex);
    return reader.lock();
}

Objects::Objects() : m_next(kFirstHandle), m_limit(kDefaultHandleLimit) {}

// The limit applies to handles open at the same time: closing one frees a place but not its
// number. The first handles are 0x1000, 0x1004 and 0x1008.
HANDLE Objects::AddEntry(Kind kind, std::shared_ptr<void> object)
{
    std::lock_guard lock(m_mutex);
    if (m_entries.size() >= m_limit)
        return nullptr;
    const std::uintptr_t number = m_next;
    m_next += kHandleStep;
    m_entries.emplace(number, Entry{kind, std::move(object)});
    return reinterpret_cast<HANDLE>(number);
}

// A handle of another kind is treated as unknown; the casts in Get and Remove rely on this check.
std::shared_ptr<void> Objects::Find(HANDLE handle, Kind kind, bool remove)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_entries.end() || it->second.kind != kind)
        return nullptr;
    // This reference outlives the erase, so the object is not destroyed while the table's lock is
    // held.
    std::shared_ptr<void> object = it->second.object;
    if (remove)
        m_entries.erase(it);
    return object;
}

std::optional<Kind> Objects::KindOf(HANDLE handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.kind;
}

std::size_t Objects::Count()
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::size_t Objects::SetLimit(std::size_t limit)
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_limit, limit);
}

Objects& TheObjects()
{
    static Objects objects;
    return objects;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

}  // namespace win32::detail

namespace win32 {

std::size_t OpenHandleCount()
{
    return detail::TheObjects().Count();
}

std::size_t SetHandleLimit(std::size_t limit)
{
    return detail::TheObjects().SetLimit(limit);
}

}  // namespace win32

namespace win32::api {

DWORD GetLastError()
{
    return detail::t_lastError;
}

}  // namespace win32::api
