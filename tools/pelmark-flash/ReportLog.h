#pragma once
// The record of every report exchanged, for support: a decorator of the HID host seam, so it sees
// the real device and the simulated one alike. Lines are `<ms> out <hex>`, `<ms> in <hex>` and
// `<ms> in timeout`, in whole milliseconds of the installed clock since the slot began its search,
// after a first line that names what made them, so that a replay can tell whether it fits:
// `# pelmark-flash VERSION image SHA256 input N output N`, with the lengths of the device whose
// reports follow.

#include "HidHost.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ReportLog {
public:
    ReportLog(std::FILE* file, std::string version) : m_file(file), m_version(std::move(version)) {}

    void Start();
    // Each with the lengths of the device it went to or came from.
    void Out(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout);
    // `report` as the engine receives it, report ID byte first.
    void In(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout);
    void InTimeout(const std::optional<win32::ReportLayout>& layout);

private:
    void Line(const char* direction, std::span<const std::uint8_t> bytes, const char* text,
              const std::optional<win32::ReportLayout>& layout);

    std::FILE* m_file;
    const std::string m_version;
    bool m_headerWritten = false;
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
