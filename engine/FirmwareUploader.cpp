/*
 * Sends the built-in image to one device and tells an observer how it goes. Run calls Finished
 * last, whatever the result; between opening and closing the slot, Upload sends the begin, the
 * boot section, the rest and the data end, then polls until the flash is reported done and sends
 * the finish. Data writes are not checked one by one: after a lost report the slot sends nothing
 * more, and the run ends at the poll limit.
 */
#include "FirmwareUploader.h"

#include "FirmwareImage.h"
#include "UploadMessages.h"

#include "Clock.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The slot passes over devices whose reports could not carry these.
static_assert(HID_MIN_OUTPUT_REPORT_BYTES == MAX_MESSAGE_BYTES);
static_assert(HID_MIN_INPUT_REPORT_BYTES == REPLY_MIN_BYTES);

namespace {

bool g_testImageOnSystemHost = false;

// WriteReport sends as many bytes as the device's output report holds, so message must be at least
// that long.
void SendMessageToDevice(CHidDevice& device, std::uint8_t* message, std::uint8_t command,
                         const std::uint8_t* packed = nullptr, std::int32_t packedCount = 0)
{
    BuildUploadMessage(message, command, packed, packedCount);
    device.WriteReport(message);
}

}  // namespace

void AllowTestImageOnSystemHost(bool allow) { g_testImageOnSystemHost = allow; }

CFirmwareUploader::CFirmwareUploader() : m_pObserver(nullptr), m_selectedDevice(0), m_imageCursor(0) {}

CFirmwareUploader::~CFirmwareUploader() = default;

void CFirmwareUploader::SelectDevice(std::int32_t index) { m_selectedDevice = index; }

void CFirmwareUploader::SelectDevicePath(std::string path) { m_selectedPath = std::move(path); }

void CFirmwareUploader::SetObserver(IUploadObserver* observer) { m_pObserver = observer; }

std::int32_t CFirmwareUploader::Run()
{
    const std::int32_t result = OpenAndUpload();
    if (m_pObserver)
        m_pObserver->Finished(result);
    return result;
}

std::int32_t CFirmwareUploader::OpenAndUpload()
{
    CHidDevice& device = m_devices[m_selectedDevice];
    device.SelectPath(m_selectedPath);
    device.SetReadTimeoutNotice([this] {
        if (m_pObserver)
            m_pObserver->Notice(UploadNotice::READ_TIMED_OUT);
    });
    if (!device.Open(m_selectedDevice))
        return UPLOAD_NOT_FOUND;
    // Filler written into a real Pelmark would leave it without firmware.
    if (g_FirmwareIsTestImage && !g_testImageOnSystemHost && !device.IsSimulated()) {
        // Nothing has been written to the device yet at this point.
        device.Close();
        return UPLOAD_TEST_IMAGE_REFUSED;
    }
    const bool flashed = Upload();
    device.Close();
    return flashed ? UPLOAD_SUCCEEDED : UPLOAD_TIMED_OUT;
}

// Multiplies before dividing, as done / total in whole numbers would stay 0 up to the end; total
// must not be 0.
void CFirmwareUploader::SetProgress(std::uint32_t total, std::uint32_t done)
{
    if (m_pObserver)
        m_pObserver->ProgressChanged(static_cast<int>(done * PROGRESS_DATA_SPAN / total));
}

void CFirmwareUploader::SetPanelState(std::int32_t state)
{
    if (m_pObserver)
        m_pObserver->PhaseChanged(state);
}

void CFirmwareUploader::ResetImageCursor() { m_imageCursor = 0; }

// Goes on from where the last call stopped. At the end of the image it stops short and leaves the
// rest of the buffer as it was.
void CFirmwareUploader::ReadImage(std::uint8_t* buffer, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count && m_imageCursor < FIRMWARE_IMAGE_SIZE; ++i)
        buffer[i] = g_FirmwareImage[m_imageCursor++];
}

void CFirmwareUploader::SendSection(CHidDevice& device, std::uint8_t* message, std::uint32_t& bytesSent,
                                    std::uint32_t end)
{
    std::uint8_t chunk[PACKED_CHUNK_BYTES];
    while (bytesSent < end) {
        // The last chunk is cut at end, so none reaches across the boot pause: with chunks of 32,
        // 70 bytes go as 32, 32 and 6.
        const std::uint32_t n = bytesSent + UPLOAD_CHUNK_BYTES < end ? UPLOAD_CHUNK_BYTES : end - bytesSent;
        ReadImage(chunk, n);
        // Packs in place, which is why chunk has room for the packed size; bytesSent counts image
        // bytes before packing.
        const std::int32_t packed = Pack7Bit(chunk, static_cast<std::int32_t>(n));
        SendMessageToDevice(device, message, CMD_DATA, chunk, packed);
        SetPanelState(PANEL_SENDING);
        bytesSent += n;
        SetProgress(FIRMWARE_IMAGE_SIZE, bytesSent);
    }
}

bool CFirmwareUploader::Upload()
{
    CHidDevice& device = m_devices[m_selectedDevice];
    // Whole reports of the open device are written from and read into this buffer, whatever
    // lengths it claims.
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(
        {UPLOAD_REPORT_BYTES, device.OutputReportByteLength(), device.InputReportByteLength()}));
    std::uint8_t* const message = buffer.data();

    SetProgress(1, 0);

    std::uint8_t word[3];
    ResetImageCursor();
    ReadImage(word, sizeof word);
    // The first three bytes are a big-endian word count: 00 01 00 gives 256, and (256 + 2) * 3
    // makes a boot section of 774 bytes.
    const std::uint32_t bootWords = (std::uint32_t{word[0]} << 16) | (std::uint32_t{word[1]} << 8) | word[2];
    const std::uint32_t bootLength = (bootWords + 2) * 3;
    // The count is itself part of the boot section, so sending starts again at byte 0.
    ResetImageCursor();

    SendMessageToDevice(device, message, CMD_BEGIN);
    std::uint32_t bytesSent = 0;
    SendSection(device, message, bytesSent, bootLength);
    win32::Pause(BOOT_PAUSE_MS);
    SendSection(device, message, bytesSent, FIRMWARE_IMAGE_SIZE);

    SendMessageToDevice(device, message, CMD_DATA_END);
    SetPanelState(PANEL_BURNING);

    std::int32_t pollCount = 0;
    std::int32_t lastStatus = 0;
    for (;;) {
        win32::Pause(POLL_INTERVAL_MS);
        SendMessageToDevice(device, message, CMD_QUERY_STATUS);
        // The buffer still holds the query, which must not be taken for a reply when the read
        // brings none.
        std::memset(message, 0, REPLY_READ_BYTES);
        device.ReadReport(message);
        if (IsUploadReply(message))
            lastStatus = ReplyStatus(message);
        // The limit is tested before the status: were POLL_LIMIT 10, the twelfth poll would end
        // the run whatever it read.
        if (pollCount++ > POLL_LIMIT)
            return false;
        if (lastStatus == STATUS_FLASH_DONE)
            break;
    }

    if (m_pObserver)
        m_pObserver->ProgressChanged(PROGRESS_DONE);
    SendMessageToDevice(device, message, CMD_FINISH);
    // A finish the device never took leaves it waiting: no success without the whole exchange.
    if (!device.LastWriteTaken())
        return false;
    SetPanelState(PANEL_DONE);
    win32::Pause(DONE_DISPLAY_MS);
    SetPanelState(PANEL_IDLE);
    return true;
}
