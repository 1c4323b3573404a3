// pelmark-flash built with the test image, at a Pelmark on the system's own host: it sends nothing,
// says why on standard error and ends with the configuration error status.

#include "FlashRun.h"
#include "FlashTexts.h"
#include "TerminalView.h"

#include "Clock.h"
#include "FirmwareImage.h"
#include "FirmwareUploader.h"
#include "SystemPelmark.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string Contents(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

}  // namespace

TEST(FlashRefusal, TestImageBuildSendsNothingToAPelmarkOnTheSystemHostAndExits78)
{
    ASSERT_TRUE(g_FirmwareIsTestImage);
    win32::VirtualClock clock;
    win32::ScopedClock useClock(clock);
    SystemPelmark pelmark;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose), err(std::tmpfile(), std::fclose);
    ASSERT_TRUE(out && err);

    RunWatch watch;
    TerminalView view(out.get(), err.get(), false, FlashOutput::Normal, watch);
    EXPECT_EQ(RunUpload(view, ""), EXIT_CONFIG);

    EXPECT_EQ(pelmark.BytesWritten(), 0u);
    EXPECT_NE(Contents(err.get()).find(std::string(RUN_TEST_IMAGE_REFUSED_TEXT) + "\n"), std::string::npos);
    EXPECT_EQ(Contents(out.get()).find(RUN_TEST_IMAGE_REFUSED_TEXT), std::string::npos);
}
