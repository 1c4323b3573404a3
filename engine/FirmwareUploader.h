#pragma once
// The upload engine: streams the embedded firmware image to the selected device slot, polls the
// device until its flash is written, and tells the outcome.

#include "HidDevice.h"
#include "UploadObserver.h"
#include "WinTypes.h"

#include <cstdint>
#include <string>

enum UploadResult : std::int32_t {
    UPLOAD_SUCCEEDED = 0,
    UPLOAD_NOT_FOUND = 1,
    UPLOAD_TIMED_OUT = 2,
    // The build carries the test image and the Pelmark found is not simulated: nothing was sent.
    UPLOAD_TEST_IMAGE_REFUSED = 3,
};

// What the user is told of a run's result, word for word.
inline constexpr const char* RUN_SUCCEEDED_TEXT =
    "Main update complete.... \n\n"
    "Please wait for the device to\n"
    "restart by it self or display\n"
    "the message:\n\n"
    "Firmware updated\n"
    "Turn power off";
inline constexpr const char* RUN_TIMED_OUT_TEXT = "Device timed out - Firmware may be loaded !!!";
inline constexpr const char* RUN_NOT_FOUND_TEXT = "Device not found!!!";
inline constexpr const char* RUN_TEST_IMAGE_REFUSED_TEXT =
    "This build carries a test image, not Pelmark firmware, so it writes nothing into a real "
    "Pelmark.\n\n"
    "To install firmware, build the tool with the firmware file:\n"
    "cmake --preset release -DPELMARK_FIRMWARE_IMAGE=/path/to/firmware.bin";

// A build that carries the test image writes it only into simulated Pelmarks; this lets it write
// into one on the system's own host too, for a rig whose Pelmark there is itself simulated. Set
// before any run.
void AllowTestImageOnSystemHost(bool allow);

// Pauses of the upload.
inline constexpr DWORD BOOT_PAUSE_MS = 1000;     // between the boot section and the rest
inline constexpr DWORD POLL_INTERVAL_MS = 500;   // before each status query
inline constexpr DWORD DONE_DISPLAY_MS = 2000;   // "Done" on the display before it goes idle

// A poll cycle whose count of earlier queries is above this fails, whatever its reply: 26 cycles
// can succeed, and the 27th query is the last.
inline constexpr std::int32_t POLL_LIMIT = 25;

// The data phases fill the bar to this; the rest comes with the device's word that it is done.
inline constexpr std::uint32_t PROGRESS_DATA_SPAN = 90;
inline constexpr int PROGRESS_DONE = 100;

class CFirmwareUploader {
public:
    CFirmwareUploader();
    ~CFirmwareUploader();
    CFirmwareUploader(const CFirmwareUploader&) = delete;
    CFirmwareUploader& operator=(const CFirmwareUploader&) = delete;

    void SelectDevice(std::int32_t index);
    // The interface the slot takes (empty: the first Pelmark present).
    void SelectDevicePath(std::string path);
    // Who is told of a run as it goes (null: nobody). Set before a run, not during one.
    void SetObserver(IUploadObserver* observer);

    // One whole upload: open, stream, poll, finish, close. An UploadResult.
    std::int32_t Run();

    void SetProgress(std::uint32_t total, std::uint32_t done);
    void ResetImageCursor();
    void ReadImage(std::uint8_t* buffer, std::uint32_t count);

private:
    std::int32_t OpenAndUpload();
    bool Upload();
    void SetPanelState(std::int32_t state);
    // Sends image bytes from the cursor on, in data messages, until `end`.
    void SendSection(CHidDevice& device, std::uint8_t* message, std::uint32_t& bytesSent, std::uint32_t end);

    CHidDevice m_devices[MAX_HID_DEVICES];
    IUploadObserver* m_pObserver;
    std::int32_t m_selectedDevice;
    std::string m_selectedPath;
    std::uint32_t m_imageCursor;
};
