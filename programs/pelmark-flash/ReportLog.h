#pragma once
// The record of every report exchanged, for support: a decorator of the HID host seam, so it sees
// the real device and the simulated one alike. Lines are `<ms> out <hex>`, `<ms> lost <hex>` (a
// write that failed), `<ms> in <hex>` and `<ms> in timeout`, in whole milliseconds of the installed clock since the slot began its search,
// after a first line that names what made them, so that a replay can tell whether it fits:
// `# pelmark-flash VERSION image SHA256 input N output N`, with the lengths of the device whose
// reports follow.
// The same decorator watches the writes for the diagnosis of a time-out.

#include "Diagnosis.h"
#include "HidHost.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ReportLog {
public:
    // `name` names the file in the one line that tells of a failed write; `version` goes into the
    // first line.
    ReportLog(std::FILE* file, std::string name, std::string version)
        : m_file(file), m_name(std::move(name)), m_version(std::move(version))
    {
    }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;
    ~ReportLog() { Close(); }

    void Start();
    // Each with the lengths of the device it went to or came from.
    void Out(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout);
    void Lost(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout);
    // `report` as the engine receives it, report ID byte first.
    void In(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout);
    void InTimeout(const std::optional<win32::ReportLayout>& layout);
    // Closes the file; the log is whole when every line and the close went through.
    void Close();
    bool Whole() const;

private:
    void Line(const char* direction, std::span<const std::uint8_t> bytes, const char* text,
              const std::optional<win32::ReportLayout>& layout);
    void Put(const std::string& text);
    void Failed();

    std::FILE* m_file;
    const std::string m_name;
    const std::string m_version;
    bool m_headerWritten = false;
    bool m_failed = false;
    mutable std::mutex m_mutex;
    std::optional<win32::Clock::Duration> m_origin;
    std::string m_line;  // reused, so a long report costs no allocation per line
};

class LoggingHidHost final : public win32::HidHost {
public:
    // `log` may be null: only the watch is kept then.
    LoggingHidHost(std::shared_ptr<win32::HidHost> inner, std::shared_ptr<ReportLog> log, RunWatch& watch)
        : m_inner(std::move(inner)), m_log(std::move(log)), m_watch(watch)
    {
    }

    std::vector<std::string> Enumerate() override;
    win32::InterfacePlace Place(const std::string& path) override { return m_inner->Place(path); }
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override;

private:
    std::shared_ptr<win32::HidHost> m_inner;
    std::shared_ptr<ReportLog> m_log;
    RunWatch& m_watch;
};
