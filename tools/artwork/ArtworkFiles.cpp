/*
 * Draws the artwork and writes it as bitmaps, PNG icons and one ICO file. WriteArtwork creates the
 * two folders, renders the front panel, cuts out or redraws its pieces, encodes each picture and
 * hands the bytes to WriteFile. A failed file does not stop the rest; it only turns the final
 * result false.
 */
#include "ArtworkFiles.h"

#include "BmpFile.h"
#include "FrontPanel.h"
#include "IcoFile.h"
#include "Icon.h"
#include "Lcd.h"
#include "PngFile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace artwork {
namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may be written only now, and a failure then
    // shows in the stream's state.
    out.close();
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool WriteArtwork(const std::filesystem::path& folder)
{
    const std::filesystem::path bitmaps = folder / "bitmaps";
    const std::filesystem::path icons = folder / "icons";
    // Errors are not checked here: a folder that could not be made shows up when WriteFile fails
    // to open a file in it.
    std::error_code error;
    std::filesystem::create_directories(bitmaps, error);
    std::filesystem::create_directories(icons, error);

    const FrontPanel panel;
    const Image8 picture = panel.Render({0, 0, PANEL_WIDTH, PANEL_HEIGHT}, {});
    const PixelRect firstLed{LED_ROW_FIRST_X, LED_ROW_Y, LED_SIZE, LED_SIZE};

    // The _up pictures are cut from the full panel; the _down ones and the LED show another state,
    // so they are rendered again, limited to their rectangle.
    const std::pair<const char*, Image8> pictures[] = {
        {"panel.bmp", picture},
        {"edit_up.bmp", picture.Crop(EDIT_SWITCH_RECT)},
        {"edit_down.bmp", panel.Render(EDIT_SWITCH_RECT, {EDIT_SWITCH, false})},
        {"boost_up.bmp", picture.Crop(BOOST_SWITCH_RECT)},
        {"boost_down.bmp", panel.Render(BOOST_SWITCH_RECT, {BOOST_SWITCH, false})},
        {"led.bmp", panel.Render(firstLed, {NO_SWITCH, true})},
        {"lcd_sending.bmp", RenderLcd("SW Update", "")},
        {"lcd_burning.bmp", RenderLcd("Burning Flash", "")},
        {"lcd_done.bmp", RenderLcd("Done", "")},
        {"lcd_idle.bmp", RenderLcd("Boost: Update SW", "Edit : Exit")},
    };
    bool ok = true;
    // WriteFile stands before && ok, so it still runs after an earlier failure.
    for (const auto& [name, image] : pictures)
        ok = WriteFile(bitmaps / name, EncodeBmp(image)) && ok;

    // The icon file's images are drawn at sizes the desktop gets too: each size is drawn once.
    std::map<int, ImageRgba8> iconDrawings;
    // The reference stays valid while more sizes are added, because std::map does not move its
    // elements.
    auto iconDrawing = [&](int size) -> const ImageRgba8& {
        const auto [place, isNew] = iconDrawings.try_emplace(size);
        if (isNew)
            place->second = RenderIcon(size);
        return place->second;
    };
    for (int size : ICON_PNG_SIZES)
        ok = WriteFile(icons / ("ostrel-" + std::to_string(size) + ".png"), EncodePng(iconDrawing(size))) && ok;
    std::vector<PaletteImage> iconImages;
    for (int size : ICON_IMAGE_SIZES)
        iconImages.push_back(PaletteIcon(iconDrawing(size)));
    ok = WriteFile(icons / "ostrel.ico", EncodeIco(iconImages)) && ok;
    return ok;
}

} // namespace artwork
