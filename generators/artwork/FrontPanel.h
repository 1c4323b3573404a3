#pragma once
// The picture of the unit's front panel, and the parts of it the window shows lit.

#include "BrushedMetal.h"
#include "Footswitch.h"
#include "Raster.h"
#include "StrokeFont.h"

#include <vector>

namespace artwork {

constexpr int SWITCH_ROWS = 3;
constexpr int SWITCH_COLUMNS = 6;
// Switches are numbered in reading order.
constexpr int EDIT_SWITCH = SWITCH_COLUMNS - 1;
constexpr int BOOST_SWITCH = 2 * SWITCH_COLUMNS - 1;
constexpr int NO_SWITCH = -1;

struct PanelLights {
    int litSwitch = NO_SWITCH;
    // The first dot of the running light.
    bool ledLit = false;
};

class FrontPanel {
public:
    FrontPanel();

    // Renders `rect` of the panel at `scale`: the whole picture, or the part a switch or dot
    // image shows.
    Image8 Render(PixelRect rect, PanelLights lights, int scale) const;

private:
    // The switches and labels that reach into one row of pixels: all a sample there need look at.
    struct RowParts {
        std::vector<const Footswitch*> switches;
        std::vector<const StrokeText*> labels;
    };

    LinearRgb Shade(double x, double y, const RowParts& parts, bool ledLit, int scale) const;
    LinearRgb Metal(double x, double y, int scale) const;
    LinearRgb DisplayStrip(double x, double y, LinearRgb below, bool ledLit) const;
    LinearRgb StripFace(double x, double y, double edgeDistance) const;
    LinearRgb Screws(double x, double y, LinearRgb below) const;

    BrushedMetal m_metal;
    std::vector<Vec2> m_switchCentres;
    std::vector<StrokeText> m_switchLabels;
    std::vector<StrokeText> m_stripLegends;
    StrokeText m_wordmark;
};

} // namespace artwork
