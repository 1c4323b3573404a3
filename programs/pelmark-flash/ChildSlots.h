#pragma once
// The children a second Ctrl-C ends, kept where its handler can read them without a lock: each
// started child's process (its id on the system) in a slot of its own, cleared once it has been
// waited for.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

template <typename Process>
class ChildSlots {
public:
    // The slot the next child takes; nothing, with the reason in `error`, once all are taken.
    std::optional<std::size_t> Next(std::string& error) const
    {
        const std::size_t slot = m_count.load();
        if (slot < kMaxChildren)
            return slot;
        error = "too many Pelmarks for one run";
        return std::nullopt;
    }
    void Fill(std::size_t slot, Process process)
    {
        m_processes[slot].store(process);
        m_count.store(slot + 1);
    }
    void Clear(std::size_t slot) { m_processes[slot].store(Process{}); }

    // Calls `end` with each child not yet waited for. Only what a signal handler may call.
    template <typename End>
    void EachLive(End end) const
    {
        const std::size_t count = m_count.load();
        for (std::size_t i = 0; i < count; ++i) {
            if (const Process process = m_processes[i].load(); process != Process{})
                end(process);
        }
    }

private:
    static constexpr std::size_t kMaxChildren = 256;
    std::atomic<Process> m_processes[kMaxChildren]{};
    std::atomic<std::size_t> m_count{0};
};
