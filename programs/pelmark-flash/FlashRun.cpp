#include "FlashRun.h"

#include "FlashTexts.h"

#include "FirmwareUploader.h"

int RunUpload(TerminalView& view, const std::string& devicePath)
{
    CFirmwareUploader uploader;
    uploader.SelectDevice(0);
    uploader.SelectDevicePath(devicePath);
    uploader.SetObserver(&view);
    const std::int32_t result = uploader.Run();
    return result == UPLOAD_TEST_IMAGE_REFUSED ? EXIT_CONFIG : result;
}
