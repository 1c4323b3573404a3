#include "SimHost.h"

#include "WireFormat.h"

#include <algorithm>

namespace sim {

namespace {

constexpr const char* kPathPrefix = "sim:hidraw";
constexpr std::uint8_t kUnnumberedReportId = 0;

}  // namespace

std::vector<std::uint8_t> VendorDescriptor(std::uint16_t inputReportBytes, std::uint16_t outputReportBytes)
{
    auto count = [](std::uint16_t reportBytes) {
        const unsigned fields = reportBytes - 1u;
        return std::vector<std::uint8_t>{0x96, static_cast<std::uint8_t>(fields),
                                         static_cast<std::uint8_t>(fields >> wire::kBitsPerByte)};
    };
    std::vector<std::uint8_t> d = {
        0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
    };
    const auto in = count(inputReportBytes);
    d.insert(d.end(), in.begin(), in.end());                  //   Report Count (input bytes)
    d.insert(d.end(), {0x09, 0x01, 0x81, 0x02});              //   Usage (1), Input (Data, Variable, Absolute)
    const auto out = count(outputReportBytes);
    d.insert(d.end(), out.begin(), out.end());                //   Report Count (output bytes)
    d.insert(d.end(), {0x09, 0x01, 0x91, 0x02});              //   Usage (1), Output (Data, Variable, Absolute)
    d.push_back(0xC0);                                        // End Collection
    return d;
}

namespace {

// A collection that is never closed: no parser accepts it.
const std::vector<std::uint8_t> kUnbalancedDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};

}  // namespace

class SimConnection final : public win32::HidConnection {
public:
    explicit SimConnection(std::shared_ptr<SimDevice> device) : m_device(std::move(device)) {}
    // This also runs after a failed Attach; removing a queue that was never registered does
    // nothing.
    ~SimConnection() override { m_device->Detach(m_queue); }
    SimConnection(const SimConnection&) = delete;
    SimConnection& operator=(const SimConnection&) = delete;

    // Kept apart from the constructor so that Open can see a refusal and return null.
    bool Attach() { return m_device->Attach(m_queue); }

    std::optional<win32::HidId> Id() override
    {
        // The script and the descriptor are const after construction, so they are read without the
        // lock.
        return win32::HidId{kUsbBus, m_device->m_script.vendorId, m_device->m_script.productId};
    }

    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return m_device->m_descriptor; }
    bool Simulated() const override { return true; }

    bool Claim() override { return m_device->Claim(m_queue); }

    bool Write(std::span<const std::uint8_t> report) override { return m_device->Write(report); }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Duration timeout) override
    {
        return m_device->Read(m_queue, report, length, timeout);
    }

private:
    std::shared_ptr<SimDevice> m_device;
    SimDevice::InputQueue m_queue;
};

SimDevice::SimDevice(std::string path, const DeviceScript& script)
    : m_path(std::move(path)),
      m_script(script),
      m_descriptor(script.badDescriptor ? kUnbalancedDescriptor : VendorDescriptor(script.inputReportBytes, script.outputReportBytes)),
      m_model(script),
      m_present(script.unplugAfter != std::size_t{0})
{
}

// The copy is made under the lock, so it is one consistent moment of the model.
PelmarkModel SimDevice::Model() const
{
    std::lock_guard lock(m_mutex);
    return m_model;
}

std::size_t SimDevice::RefusedWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_refused;
}

std::size_t SimDevice::StalledWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_stalled;
}

std::size_t SimDevice::Opens() const
{
    std::lock_guard lock(m_mutex);
    return m_opens;
}

std::size_t SimDevice::OpenHandles() const
{
    std::lock_guard lock(m_mutex);
    return m_queues.size();
}

bool SimDevice::Claimed() const
{
    std::lock_guard lock(m_mutex);
    return m_claimant != nullptr;
}

bool SimDevice::Present() const
{
    std::lock_guard lock(m_mutex);
    return m_present;
}

void SimDevice::Unplug()
{
    std::lock_guard lock(m_mutex);
    m_present = false;
}

// The next frame boundary strictly after `now`: with 1 ms frames, 2.3 ms gives 3 ms, and exactly 3
// ms gives 4 ms. The zero case also avoids a division by zero.
Duration SimDevice::NextFrame(Duration now) const
{
    const Duration frame = m_script.reportTime;
    return frame == Duration::zero() ? now : (now / frame + 1) * frame;
}

bool SimDevice::Write(std::span<const std::uint8_t> report)
{
    win32::Clock& clock = win32::CurrentClock();
    std::unique_lock lock(m_mutex);
    if (!m_present)
        return false;
    const std::size_t offered = m_offered++;
    if (m_script.refuseWritesAfter && offered >= *m_script.refuseWritesAfter) {
        ++m_refused;
        return false;
    }
    if (m_script.stallWritesAfter && offered >= *m_script.stallWritesAfter) {
        ++m_stalled;
        lock.unlock();
        clock.SleepFor(kStalledWriteTimeout);
        return false;
    }

    const Duration pausedUntil = m_pausedUntil;
    lock.unlock();
    if (clock.Now() < pausedUntil) {
        const Duration givenUpAt = win32::Later(clock.Now(), kStalledWriteTimeout);
        if (pausedUntil > givenUpAt) {
            clock.SleepUntil(givenUpAt);
            lock.lock();
            ++m_stalled;
            return false;
        }
        clock.SleepUntil(pausedUntil);
    }
    const Duration takenAt = NextFrame(clock.Now());
    clock.SleepUntil(takenAt);
    lock.lock();
    if (!m_present)
        return false;

    const auto data = !report.empty() && report[0] == kUnnumberedReportId ? report.subspan(1) : report;
    if (auto reply = m_model.Take(takenAt, data)) {
        const Duration readyAt = NextFrame(takenAt);
        for (InputQueue* queue : m_queues)
            if (queue->size() < kInputQueueReports)
                queue->push_back({readyAt, *reply});
    }
    if (m_script.unplugAfter && m_model.Log().size() >= *m_script.unplugAfter)
        m_present = false;
    if (m_script.pauseAfter && m_model.Log().size() == *m_script.pauseAfter)
        m_pausedUntil = win32::Later(takenAt, m_script.pauseTime);
    return true;
}

win32::ReadOutcome SimDevice::Read(InputQueue& queue, std::span<std::uint8_t> report, std::size_t& length,
                                   Duration timeout)
{
    win32::Clock& clock = win32::CurrentClock();
    const Duration deadline = win32::Later(clock.Now(), timeout);
    std::unique_lock lock(m_mutex);
    if (!m_present)
        return win32::ReadOutcome::Failed;
    // A report that becomes ready only after the deadline stays queued for a later Read. So does
    // one that another thread's write causes during this sleep, as the wait is not cut short.
    if (queue.empty() || queue.front().readyAt > deadline) {
        lock.unlock();
        // Reports only follow writes, so with none queued an endless wait could never end.
        if (deadline == Duration::max())
            return win32::ReadOutcome::Failed;
        clock.SleepUntil(deadline);
        return win32::ReadOutcome::TimedOut;
    }
    // Copied because the lock is released for the sleep. Writers only add at the back, so the
    // front stays the same report as long as one thread at a time reads this handle.
    const Duration readyAt = queue.front().readyAt;
    lock.unlock();
    clock.SleepUntil(readyAt);
    lock.lock();
    if (!m_present)
        return win32::ReadOutcome::Failed;
    const std::vector<std::uint8_t> data = std::move(queue.front().data);
    queue.pop_front();
    // A buffer shorter than the report gets its beginning, and the rest is lost, as the report has
    // already left the queue.
    length = std::min(report.size(), data.size());
    std::copy_n(data.begin(), length, report.begin());
    return win32::ReadOutcome::Report;
}

bool SimDevice::Attach(InputQueue& queue)
{
    std::lock_guard lock(m_mutex);
    // An exclusive device accepts a new handle again once the open one has detached.
    if (!m_present || (m_script.exclusive && !m_queues.empty()))
        return false;
    ++m_opens;
    m_queues.push_back(&queue);
    return true;
}

void SimDevice::Detach(InputQueue& queue)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_queues, &queue);
    if (m_claimant == &queue)
        m_claimant = nullptr;
}

bool SimDevice::Claim(const InputQueue& queue)
{
    std::lock_guard lock(m_mutex);
    if (m_claimant && m_claimant != &queue)
        return false;
    m_claimant = &queue;
    return true;
}

SimHost::SimHost(const Script& script)
{
    for (const DeviceScript& device : script.devices)
        Attach(device);
}

// Devices are never removed, so an index and its path, such as sim:hidraw0 for the first, stay
// valid. The returned reference does too, as the vector holds pointers and may grow.
SimDevice& SimHost::Attach(const DeviceScript& script)
{
    std::lock_guard lock(m_mutex);
    const std::string path = kPathPrefix + std::to_string(m_devices.size());
    return *m_devices.emplace_back(std::make_shared<SimDevice>(path, script));
}

SimDevice& SimHost::Device(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    // An index out of range throws std::out_of_range.
    return *m_devices.at(index);
}

std::size_t SimHost::DeviceCount() const
{
    std::lock_guard lock(m_mutex);
    return m_devices.size();
}

std::vector<std::string> SimHost::Enumerate()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> paths;
    // Present takes the device's lock while the host's is held. Keep that order: device code must
    // not call back into the host.
    for (const auto& device : m_devices)
        if (device->Present())
            paths.push_back(device->Path());
    return paths;
}

win32::InterfacePlace SimHost::Place(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    for (const auto& device : m_devices) {
        if (device->Path() == path && device->Present())
            return {device->Script().serial, device->Script().physical};
    }
    return {};
}

std::unique_ptr<win32::HidConnection> SimHost::Open(const std::string& path)
{
    std::shared_ptr<SimDevice> device;
    {
        // The host's lock covers only the search; the shared pointer keeps the device alive
        // afterwards.
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_devices.begin(), m_devices.end(), [&](const auto& d) { return d->Path() == path; });
        if (it == m_devices.end())
            return nullptr;
        device = *it;
    }
    auto connection = std::make_unique<SimConnection>(device);
    // Fails for an unplugged device, which the search still finds, and for an exclusive one
    // already open.
    if (!connection->Attach())
        return nullptr;
    return connection;
}

}  // namespace sim
