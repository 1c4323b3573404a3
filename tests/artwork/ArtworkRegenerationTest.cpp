// The committed art is what the generator draws: running it again gives the same bytes.

#include "ArtFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path RESOURCES = OSTREL_RESOURCES_DIR;
constexpr const char* ART_FOLDERS[] = {"bitmaps", "icons"};

// Paths are relative to root, so the sets from two different roots can be compared. Files with
// other extensions are left out.
std::set<fs::path> ArtFiles(const fs::path& root)
{
    std::set<fs::path> files;
    for (const char* folder : ART_FOLDERS)
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const fs::path ext = entry.path().extension();
            if (ext == ".bmp" || ext == ".ico" || ext == ".png")
                files.insert(fs::relative(entry.path(), root));
        }
    return files;
}

class ArtworkGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps test runs that go on at the same time out of each other's folder.
        m_output = fs::temp_directory_path() / ("ostrel-artwork-test-" + std::to_string(getpid()));
        // Clears what an earlier process with the same ID may have left, since stale files would
        // count as drawn.
        fs::remove_all(m_output);
    }
    void TearDown() override { fs::remove_all(m_output); }

    fs::path m_output;
};

TEST_F(ArtworkGenerator, RedrawsEveryCommittedFileByteForByte)
{
    // The quotes let the shell take paths with spaces as one argument each.
    const std::string command = std::string("'") + OSTREL_ARTWORK_GENERATOR + "' '" + m_output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<fs::path> drawn = ArtFiles(m_output);
    // Not fatal, so the contents are still compared. A drawn file that isn't committed then reads
    // as empty and differs as well.
    EXPECT_EQ(drawn, ArtFiles(RESOURCES)) << "the committed art and the generator's files differ in name";
    for (const fs::path& file : drawn)
        EXPECT_TRUE(ReadFileBytes(m_output / file) == ReadFileBytes(RESOURCES / file))
            << file << " differs from what the generator draws: run the artwork target and commit the result";
}

} // namespace
