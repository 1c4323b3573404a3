#include "HidDevice.h"

#include "Clock.h"

#include <algorithm>
#include <chrono>
#include <span>

CHidDevice::CHidDevice() : m_index(0), m_isOpen(false), m_caps{}, m_readLayout{}, m_broken(false) {}

bool CHidDevice::Open(int index)
{
    m_index = index;
    if (m_isOpen)
        Close();
    if (!FindDevice()) {
        m_isOpen = false;
        return false;
    }
    win32::Pause(HID_OPEN_PAUSE_MS);
    m_isOpen = true;
    return true;
}

void CHidDevice::Close()
{
    win32::Pause(HID_CLOSE_PAUSE_MS);
    CloseHandles();
}

bool CHidDevice::FindDevice()
{
    // The interfaces present now, in enumeration order; the first match wins.
    const std::vector<std::string> paths = win32::CurrentHidHost()->Enumerate();
    for (const std::string& path : paths) {
        if (!m_path.empty() && m_path != path)
            continue;
        m_hDevice = OpenClaimed(path);
        if (!m_hDevice)
            continue;
        const std::optional<win32::ReportLayout> layout = m_hDevice->Layout();
        const std::optional<win32::HidId> id = m_hDevice->Id();
        if (!id || !IsPelmarkId(id->vendor, id->product)) {
            m_hDevice.reset();
            continue;
        }
        // Open from here on, so that CloseHandles releases whatever a failed step leaves.
        m_isOpen = true;
        if (layout) {
            m_caps = *layout;
            if (ReportsCarryUpload(m_caps.inputBytes, m_caps.outputBytes) && OpenOverlapped(path))
                return true;
        }
        CloseHandles();
    }
    return false;
}

std::unique_ptr<win32::HidConnection> CHidDevice::OpenClaimed(const std::string& path)
{
    std::unique_ptr<win32::HidConnection> connection = win32::CurrentHidHost()->Open(path);
    if (!connection || !connection->Claim())
        return nullptr;
    return connection;
}

bool CHidDevice::OpenOverlapped(const std::string& path)
{
    // The run's claim is the first connection's; this one shares it.
    m_hOverlappedDevice = win32::CurrentHidHost()->Open(path);
    if (!m_hOverlappedDevice)
        return false;
    const std::optional<win32::ReportLayout> layout = m_hOverlappedDevice->Layout();
    if (!layout || layout->inputBytes == 0)
        return false;
    m_readLayout = *layout;
    m_report.assign(m_readLayout.inputBytes, 0);
    m_broken = false;
    return true;
}

void CHidDevice::CloseHandles()
{
    if (m_isOpen) {
        m_hOverlappedDevice.reset();
        m_hDevice.reset();
    }
    m_isOpen = false;
}

void CHidDevice::WriteReport(const BYTE* buffer)
{
    m_lastWriteTaken = false;
    if (!m_isOpen || m_broken)
        return;
    // A report given up part-way, or refused, is lost: nothing later can make the image whole.
    m_lastWriteTaken = m_hDevice->Write(std::span(buffer, m_caps.outputBytes));
    if (!m_lastWriteTaken)
        m_broken = true;
}

void CHidDevice::ReadReport(BYTE* buffer)
{
    if (!m_isOpen) {
        win32::Pause(HID_READ_FAILED_PAUSE_MS);
        return;
    }
    // hidraw hands over a report of a device without numbered reports without its ID byte: the 0
    // goes in front, so the buffer holds what Windows delivers.
    const std::size_t idBytes = m_readLayout.numbered ? 0 : 1;
    const auto receive = [&](win32::Clock::Duration timeout) {
        std::size_t length = 0;
        const win32::ReadOutcome outcome = m_hOverlappedDevice->Read(std::span(m_report).subspan(idBytes), length, timeout);
        if (outcome == win32::ReadOutcome::Report) {
            if (idBytes)
                m_report[0] = 0;
            std::fill(m_report.begin() + static_cast<std::ptrdiff_t>(idBytes + length), m_report.end(), 0);
            std::copy(m_report.begin(), m_report.end(), buffer);
        }
        return outcome;
    };

    win32::Clock& clock = win32::CurrentClock();
    const win32::Clock::Duration wait = std::chrono::milliseconds(HID_IO_WAIT_MS);
    // A report already waiting is delivered at once.
    const win32::ReadOutcome first = m_broken ? win32::ReadOutcome::Failed : receive(win32::Clock::Duration::zero());
    if (first == win32::ReadOutcome::Report)
        return;
    const win32::Clock::Duration start = clock.Now();
    if (first == win32::ReadOutcome::TimedOut) {
        switch (receive(wait)) {
        case win32::ReadOutcome::Report:
            return;
        case win32::ReadOutcome::TimedOut:
            ReadTimedOut();
            return;
        case win32::ReadOutcome::Failed:
            break;
        }
    }
    // No report can come on a broken or failed connection, so the wait runs out its time.
    clock.SleepUntil(win32::Later(start, wait));
    ReadTimedOut();
}

void CHidDevice::ReadTimedOut()
{
    if (m_readTimedOut)
        m_readTimedOut();
    win32::Pause(HID_READ_FAILED_PAUSE_MS);
}
