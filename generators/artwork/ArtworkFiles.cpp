/*
 * Renders the panel, switch, lamp, display and icon pictures, encodes them and writes them to
 * disk. One FrontPanel serves all scales, so the pressed and lit pictures share the layout and
 * grain of the whole panel. A failed file does not stop the run: the others are still tried, and
 * the result tells whether all were written.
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
    out.close();
    // Checked after close, because buffered bytes may fail to reach the disk only then. An empty
    // vector counts as a failure too.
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
    std::error_code error;
    // An error here is not looked at: a missing folder shows when the files below it cannot be
    // written.
    std::filesystem::create_directories(bitmaps, error);
    std::filesystem::create_directories(icons, error);

    const FrontPanel panel;
    const PixelRect firstLed{LED_ROW_FIRST_X, LED_ROW_Y, LED_SIZE, LED_SIZE};
    bool ok = true;
    for (int scale : ART_SCALES) {
        const Image8 picture = panel.Render({0, 0, PANEL_WIDTH, PANEL_HEIGHT}, {}, scale);
        const std::pair<const char*, Image8> pictures[] = {
            {"panel", picture},
            {"edit_up", picture.Crop(Scaled(EDIT_SWITCH_RECT, scale))},
            {"edit_down", panel.Render(EDIT_SWITCH_RECT, {EDIT_SWITCH, false}, scale)},
            {"boost_up", picture.Crop(Scaled(BOOST_SWITCH_RECT, scale))},
            {"boost_down", panel.Render(BOOST_SWITCH_RECT, {BOOST_SWITCH, false}, scale)},
            {"led", panel.Render(firstLed, {NO_SWITCH, true}, scale)},
            {"lcd_sending", RenderLcd("SW Update", "", scale)},
            {"lcd_burning", RenderLcd("Burning Flash", "", scale)},
            {"lcd_done", RenderLcd("Done", "", scale)},
            {"lcd_idle", RenderLcd("Boost: Update SW", "Edit : Exit", scale)},
        };
        // As Qt names the larger drawings of an image: panel.bmp, panel@2x.bmp.
        const std::string suffix = scale == 1 ? ".bmp" : "@" + std::to_string(scale) + "x.bmp";
        // WriteFile stands to the left of && so that it still runs once ok is false.
        for (const auto& [name, image] : pictures)
            ok = WriteFile(bitmaps / (name + suffix), EncodeBmp(image)) && ok;
    }

    // The icon file's images are drawn at sizes the desktop gets too: each size is drawn once.
    std::map<int, ImageRgba8> iconDrawings;
    // The returned reference stays valid while later sizes are added, since std::map does not move
    // its elements.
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
