// The Windows operations over simulated devices, on the virtual clock: what the slot relies on
// beyond what its own tests show.

#include "Handles.h"
#include "Win32Api.h"

#include "SimHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <ostream>

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;
using namespace win32::api;

// Each test gets a fresh simulated host and a virtual clock, installed for as long as the fixture
// lives. The host and the clock are declared before the scoped objects that install them, so they
// are built earlier and outlive them.
class Win32Api : public ::testing::Test {
protected:
    Win32Api() : m_host(std::make_shared<sim::SimHost>()), m_useHost(m_host), m_useClock(m_clock) {}

    long long NowMs() { return std::chrono::duration_cast<milliseconds>(m_clock.Now()).count(); }

    HDEVINFO Set()
    {
        // Fills m_hid, which the tests pass on to the enumeration, so Set has to run before any
        // SetupDiEnumDeviceInterfaces call.
        HidD_GetHidGuid(&m_hid);
        return SetupDiGetClassDevsA(&m_hid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    }

    HANDLE Open(const sim::SimDevice& device, DWORD flags)
    {
        // Only the flags vary: 0 gives a handle for plain calls, FILE_FLAG_OVERLAPPED one whose
        // reads can stay pending.
        return CreateFileA(device.Path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    }

    // Sends begin, data end and a status query, after which the device replies.
    void Query(HANDLE file)
    {
        // Only the command byte differs between the three messages. Each is padded with zeros from
        // 10 to the full 65 bytes, report ID 0 first.
        for (const std::uint8_t command : {0x00, 0x04, 0x05}) {
            Bytes report = {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, command, 0xF7};
            report.resize(65);
            ASSERT_TRUE(WriteFile(file, report.data(), 65, nullptr, nullptr));
        }
    }

    GUID m_hid{};
    std::shared_ptr<sim::SimHost> m_host;
    win32::ScopedHidHost m_useHost;
    win32::VirtualClock m_clock;
    win32::ScopedClock m_useClock;
};

// Windows' rule: the size fields must be those of the structures of this build (32 and 8 here,
// where a 32-bit build has 28 and 5).
TEST_F(Win32Api, StructSizesAreCheckedAgainstThisBuild)
{
    m_host->Attach({});
    HDEVINFO set = Set();
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = 28;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &m_hid, 0, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &m_hid, 0, &data));

    DWORD size = 0;
    // With no buffer the call only reports the size needed, which the calls below then use.
    SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr);
    // Words of 64 bits align the buffer for the structure laid over it, and the extra one covers
    // the division's remainder: 30 bytes give 30 / 8 + 1 = 4 words, or 32 bytes.
    std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1);
    auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(storage.data());
    detail->cbSize = 5;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    detail->cbSize = sizeof *detail;
    // With cbSize now right, a buffer one byte short must be refused for its length, with a
    // different error.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size - 1, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr));
    EXPECT_EQ(std::string(detail->DevicePath), m_host->Device(0).Path());
    // The size counts from the start of the path, not from sizeof, which includes padding: the
    // offset, the characters and the ending zero.
    EXPECT_EQ(size, offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + m_host->Device(0).Path().size() + 1);

    HANDLE file = Open(m_host->Device(0), 0);
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes - 1;
    EXPECT_FALSE(HidD_GetAttributes(file, &attributes));
    attributes.Size = sizeof attributes;
    EXPECT_TRUE(HidD_GetAttributes(file, &attributes));
    EXPECT_EQ(attributes.VendorID, 0x1220);
    CloseHandle(file);
    SetupDiDestroyDeviceInfoList(set);
}

TEST_F(Win32Api, TheSetIsASnapshot)
{
    m_host->Attach({});
    HDEVINFO set = Set();
    // Attached after the set was made, so index 1 must not exist in it.
    m_host->Attach({});
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &m_hid, 0, &data));
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &m_hid, 1, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    SetupDiDestroyDeviceInfoList(set);
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &m_hid, 0, &data)) << "a destroyed set is gone";
    // Sets count as handles here, so 0 shows that destroying the set gave it back.
    EXPECT_EQ(win32::OpenHandleCount(), 0u);
}

struct WaitCase {
    const char* name;
    sim::DeviceScript device;
    DWORD timeoutMs;
    DWORD result;
    // Time the wait itself must take on the virtual clock, exact to the millisecond.
    long long elapsedMs;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class OverlappedRead : public Win32Api, public ::testing::WithParamInterface<WaitCase> {};

// A read is started, then completed inside the wait when its report comes in time.
TEST_P(OverlappedRead, CompletesInsideTheWait)
{
    sim::SimDevice& device = m_host->Attach(GetParam().device);
    // Writes go through a handle of their own, since Query passes no OVERLAPPED and the reader's
    // handle is opened for overlapped use.
    HANDLE writer = Open(device, 0);
    HANDLE reader = Open(device, FILE_FLAG_OVERLAPPED);
    // Manual reset and not signalled, so only the finished read can end the wait early.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    Bytes buffer(65, 0xEE);
    // The read starts before the device has anything to say, so it has to stay pending.
    EXPECT_FALSE(ReadFile(reader, buffer.data(), 65, nullptr, &overlapped));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    Query(writer);

    // Taken after the query, so time spent on the writes does not count towards the wait.
    const long long start = NowMs();
    EXPECT_EQ(WaitForSingleObject(event, GetParam().timeoutMs), GetParam().result);
    EXPECT_EQ(NowMs() - start, GetParam().elapsedMs);
    // Byte 1 is the first after the report ID. It turns from 0xEE to 0xF0 only when a reply
    // arrived, so a wait that timed out must leave the buffer alone.
    EXPECT_EQ(buffer[1] == 0xF0, GetParam().result == WAIT_OBJECT_0);

    // After a timeout the read is still pending on buffer and overlapped, which are locals; it has
    // to be cancelled before they go away.
    CancelIo(reader);
    for (HANDLE h : {writer, reader, event})
        EXPECT_TRUE(CloseHandle(h));
}

sim::DeviceScript Slow(int reportMs)
{
    sim::DeviceScript script;
    script.reportTime = milliseconds(reportMs);
    return script;
}

sim::DeviceScript Silent()
{
    sim::DeviceScript script;
    script.silent = true;
    return script;
}

// The third case sets the boundary: a reply due at exactly 500 ms counts as in time for a 500 ms
// wait. One due at 600 ms ends the wait at 500, not at 600.
INSTANTIATE_TEST_SUITE_P(Table, OverlappedRead,
                         ::testing::Values(WaitCase{"ReplyDue", Slow(1), 500, WAIT_OBJECT_0, 1},
                                           WaitCase{"ReplyDueLaterThanTheWait", Slow(600), 500, WAIT_TIMEOUT, 500},
                                           WaitCase{"ReplyDueJustInTime", Slow(500), 500, WAIT_OBJECT_0, 500},
                                           WaitCase{"NoReplyEver", Silent(), 500, WAIT_TIMEOUT, 500}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Win32Api, AnEndlessWaitThatNothingCanEndFailsAtOnce)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // With no read pending, nothing could ever signal the event, and a virtual clock has no moment
    // to move to. Failing makes such a mistake visible instead of hanging the test.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(event, 250), WAIT_TIMEOUT);
    // Exactly 250 also shows that the failed endless wait took no time.
    EXPECT_EQ(NowMs(), 250);
    CloseHandle(event);
}

TEST_F(Win32Api, ClosedHandlesStayInvalid)
{
    sim::SimDevice& device = m_host->Attach({});
    HANDLE file = Open(device, 0);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A valid event that is not signalled would give WAIT_TIMEOUT here, so WAIT_FAILED shows that
    // the handle itself is refused.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    const std::uint8_t report[65] = {};
    EXPECT_FALSE(WriteFile(file, report, 65, nullptr, nullptr));
    // Seen from the device's side: closing the file reached the device, and the refused second
    // close did not upset its count.
    EXPECT_EQ(device.OpenHandles(), 0u);
    // A path no attached device has gives INVALID_HANDLE_VALUE, not null, so callers must compare
    // with that.
    EXPECT_EQ(CreateFileA("sim:nothing", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST_F(Win32Api, SleepMovesTheVirtualClockExactly)
{
    Sleep(100);
    Sleep(20);
    // Exact equality is possible because the virtual clock moves only by what is asked: 100 and 20
    // make 120.
    EXPECT_EQ(NowMs(), 120);
}

}  // namespace
