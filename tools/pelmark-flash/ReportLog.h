#pragma once
// The record of every report exchanged, for support: a decorator of the HID host seam, so it sees
// the real device and the simulated one alike. Lines are `<ms> out <hex>`, `<ms> in <hex>` and
// `<ms> in timeout`, in whole milliseconds of the installed clock since the slot began its search.

#include "HidHost.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ReportLog {
public:
    explicit ReportLog(std::FILE* file) : m_file(file) {}

    void Start();
    void Out(std::span<const std::uint8_t> report);
    // `report` as the engine receives it, report ID byte first.
    void In(std::span<const std::uint8_t> report);
    void InTimeout();

private:
    void Line(const char* direction, std::span<const std::uint8_t> bytes, const char* text);

    std::FILE* m_file;
    std::mutex m_mutex;
    std::optional<win32::Clock::Duration> m_origin;
    std::string m_line;  // reused, so a long report costs no allocation per line
};

class LoggingHidHost final : public win32::HidHost {
public:
    LoggingHidHost(std::shared_ptr<win32::HidHost> inner, std::shared_ptr<ReportLog> log)
        : m_inner(std::move(inner)), m_log(std::move(log))
    {
    }

    std::vector<std::string> Enumerate() override;
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override;

private:
    std::shared_ptr<win32::HidHost> m_inner;
    std::shared_ptr<ReportLog> m_log;
};
