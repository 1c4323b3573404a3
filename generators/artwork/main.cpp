// Draws the window's bitmaps and icons into the folder given on the command line (its bitmaps/
// and icons/ subfolders), always the same bytes.

#include "ArtworkFiles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return artwork::WriteArtwork(argv[1]) ? 0 : 1;
}
