// A build that embeds another valid image than the test image: it knows that it does, and an
// upload sends that image, byte for byte.

#include "UploadWorld.h"

#include "FirmwareImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> FileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(OtherImage, IsNotTakenForTheTestImage)
{
    EXPECT_FALSE(g_FirmwareIsTestImage);
    EXPECT_EQ(std::string(g_FirmwareImageSha256).size(), 64u);
    EXPECT_NE(std::string(g_FirmwareImageSha256), TEST_IMAGE_SHA256);
}

TEST(OtherImage, TheDeviceRebuildsExactlyTheFile)
{
    const std::vector<std::uint8_t> file = FileBytes(OTHER_IMAGE);
    ASSERT_EQ(file.size(), FIRMWARE_IMAGE_SIZE);
    ASSERT_NE(file, FileBytes(TEST_IMAGE)) << "the seed made the test image again";

    UploadWorld world;
    EXPECT_EQ(world.Upload(), UPLOAD_SUCCEEDED);
    EXPECT_EQ(world.Model().Image(), file);
    EXPECT_TRUE(world.Model().Errors().empty());
}
