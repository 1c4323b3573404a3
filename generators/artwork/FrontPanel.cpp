/*
 * Computes the front panel's colour at any point, so that any rectangle of it can be drawn alone
 * and still match the whole. The constructor lays out what stays the same: the grain, the switch
 * centres and the lettering. Render builds the switches for the wanted lights, lists which parts
 * touch which pixel row, and passes Shade to the free Render function as its callback. Shade then
 * paints from back to front, handing the colour so far to the next stage. Positions are in scale 1
 * panel pixels whatever the scale, which matters here just for how the grain is read.
 */
#include "FrontPanel.h"

#include "Studio.h"

#include <array>

namespace artwork {
namespace {

// A fixed seed, so that separately rendered pictures start from the same grain; another value
// changes the metal in all of them.
constexpr std::uint64_t METAL_SEED = 0x50454C4D41524B31ull;

// The switch grid: the right column sits under the window's live switches.
constexpr double SWITCH_RIGHT_X = 686.0;
// Columns are counted back from the right one: the leftmost of six is at 686 - 5 * 114.4 = 114.
constexpr double SWITCH_PITCH_X = 114.4;
constexpr std::array<double, SWITCH_ROWS> SWITCH_ROW_Y = {72.0, 241.5, 352.0};

// Reading order here is also the switch numbering that PanelLights::litSwitch is compared with:
// row * SWITCH_COLUMNS + column, so BOOST is 11. Moving a label does not move the number of its
// place.
constexpr std::array<std::array<const char*, SWITCH_COLUMNS>, SWITCH_ROWS> SWITCH_LABELS = {{
    {"BANK DOWN", "BANK UP", "TAP TEMPO", "TUNER", "LOOPER", "EDIT"},
    {"COMP", "DRIVE", "CHORUS", "DELAY", "REVERB", "BOOST"},
    {"PATCH 1", "PATCH 2", "PATCH 3", "PATCH 4", "STORE", "MUTE"},
}};
// Labels are printed above their switches, their baseline this far above the centre.
constexpr double LABEL_RISE = 31.5;
constexpr TextStyle LABEL_STYLE{7.5, 1.15, 0.3, 0.0};
constexpr LinearRgb LABEL_INK = FromDisplay(30, 30, 34);
constexpr double LABEL_INK_OPACITY = 0.93;

// Brushed aluminium under a soft box: brighter to the top left, with the vertical sheen that
// brushing stretches a light into across the strokes.
constexpr LinearRgb ALUMINIUM = FromDisplay(166, 169, 174);
constexpr double LIGHT_FALL_ACROSS = 0.22;
constexpr double LIGHT_FALL_DOWN = 0.16;
constexpr double SHEEN_LEVEL = 0.32;
constexpr double SHEEN_X = 250.0;
// The sheen's centre line moves right by this much per pixel down: x is 250 at the top and 280 at
// y = 100.
constexpr double SHEEN_LEAN = 0.3;
constexpr double SHEEN_HALF_WIDTH = 230.0;
constexpr double GRAIN_CONTRAST = 0.04;
// The lens darkens the corners a little.
constexpr double VIGNETTE = 0.14;
// Makes the grain stand out more where the sheen is strong.
constexpr double SHEEN_GRAIN = 1.2;

// The chamfered rim of the plate, lit from the top left.
constexpr double BEVEL_WIDTH = 3.5;
constexpr double BEVEL_TOP = 1.35;
constexpr double BEVEL_LEFT = 1.15;
constexpr double BEVEL_RIGHT = 0.7;
constexpr double BEVEL_BOTTOM = 0.6;
constexpr double RIM_DARK = 0.4;

// The black display strip between the first and second rows, set into the plate.
constexpr Vec2 STRIP_CENTRE{400.0, 157.0};
constexpr Vec2 STRIP_HALF_SIZE{364.0, 33.0};
constexpr double STRIP_RADIUS = 7.0;
constexpr LinearRgb STRIP_BLACK = FromDisplay(13, 13, 15);
constexpr double STRIP_GLOSS = 0.35;
// The strip's glossy face mirrors the soft box as a broad pale band across its upper part.
constexpr double STRIP_SHEEN_LEVEL = 0.012;
constexpr double STRIP_SHEEN_Y = 0.3;
constexpr double STRIP_SHEEN_HALF_HEIGHT = 0.28;
constexpr double STRIP_EDGE_LIGHT = 0.045;
constexpr double GROOVE_DEPTH = 0.55;
constexpr double GROOVE_WIDTH = 1.6;

// Level meter: two rows of small lamps, green to red, unlit.
constexpr int LAMP_COUNT = 9;
// Lamp 0 runs from x = 62 to 69 and the next starts at 72; the ninth ends at 149.
constexpr double LAMP_FIRST_X = 62.0;
constexpr double LAMP_PITCH = 10.0;
constexpr Vec2 LAMP_HALF_SIZE{3.5, 2.0};
constexpr double LAMP_RADIUS = 1.2;
constexpr std::array<double, 2> LAMP_ROW_Y = {149.0, 157.5};
constexpr LinearRgb LAMP_GREEN = FromDisplay(70, 255, 100);
constexpr LinearRgb LAMP_AMBER = FromDisplay(255, 190, 40);
constexpr LinearRgb LAMP_RED = FromDisplay(255, 45, 30);
// Indices 0 to 5 are green, 6 and 7 amber, and what is left of LAMP_COUNT, index 8, red.
constexpr int LAMP_GREENS = 6;
constexpr int LAMP_AMBERS = 2;
constexpr double LAMP_UNLIT = 0.08;
constexpr double LAMP_GLASS = 0.03;

constexpr TextStyle STRIP_SMALL_PRINT{4.6, 0.8, 0.35, 0.0};
constexpr LinearRgb STRIP_PRINT = FromDisplay(186, 188, 192);
constexpr double STRIP_PRINT_OPACITY = 0.9;

// The running light's dot and the faint track below its row.
constexpr double LED_CORE = 0.9;
constexpr double LED_SPREAD = 1.9;
constexpr LinearRgb LED_RED{1.25, 0.04, 0.02};
constexpr LinearRgb LED_HOT{0.5, 0.18, 0.1};
constexpr double TRACK_LEFT = 163.0;
constexpr double TRACK_RIGHT = 256.0;
constexpr double TRACK_Y = 171.6;
constexpr double TRACK_HALF_HEIGHT = 0.6;
constexpr LinearRgb TRACK_LIGHT = FromDisplay(36, 36, 40);

// The display module's bezel around the window.
constexpr Vec2 BEZEL_CENTRE{342.5, 157.0};
constexpr Vec2 BEZEL_HALF_SIZE{70.5, 20.0};
constexpr double BEZEL_RADIUS = 3.0;
constexpr LinearRgb BEZEL_FACE = FromDisplay(34, 34, 37);
constexpr LinearRgb BEZEL_LIP = FromDisplay(5, 5, 6);
constexpr double BEZEL_LIP_WIDTH = 2.0;
constexpr LinearRgb WINDOW_WHITE{1.0, 1.0, 1.0};

// Name marks right of the display.
constexpr TextStyle WORDMARK_STYLE{19.0, 3.3, 0.42, 0.14};
constexpr double WORDMARK_LEFT = 438.0;
constexpr double WORDMARK_BASELINE = 163.0;
constexpr LinearRgb WORDMARK_TOP = FromDisplay(238, 240, 243);
constexpr LinearRgb WORDMARK_FOOT = FromDisplay(140, 143, 149);
constexpr double TAGLINE_BASELINE = 177.0;
constexpr Vec2 BADGE_CENTRE{694.0, 157.0};
constexpr Vec2 BADGE_HALF_SIZE{54.0, 14.0};
constexpr double BADGE_RADIUS = 4.0;
constexpr double BADGE_LINE = 1.0;
constexpr TextStyle BADGE_STYLE{12.0, 1.9, 0.3, 0.0};
constexpr double BADGE_BASELINE = 163.0;

// The camera hangs this high over the middle of the panel, so parts away from the middle are
// seen a little from the side and mirror a little more of that side of the studio.
constexpr double CAMERA_HEIGHT = 1800.0;

// Button-head screws of satin stainless steel in the corners.
constexpr double SCREW_INSET = 17.0;
constexpr double SCREW_BOTTOM_Y = 395.0;
constexpr double SCREW_RADIUS = 6.5;
constexpr double SCREW_DOME_SLOPE = 0.8;
constexpr double SCREW_MIRROR = 0.4;
constexpr LinearRgb SCREW_STEEL = FromDisplay(190, 192, 196);
constexpr double SCREW_AMBIENT = 0.55;
constexpr double SOCKET_RADIUS = 2.9;
constexpr LinearRgb SOCKET_DARK = FromDisplay(22, 22, 24);
constexpr double SOCKET_WALL = 2.5;
constexpr double SCREW_SHADOW_OUTER = 9.0;
constexpr double SCREW_SHADOW_DEPTH = 0.45;
constexpr Vec2 SCREW_SHADOW_OFFSET{0.8, 1.4};

// The unit direction from the camera to a point on the panel, with z pointing out of the plate,
// hence the negative height. The middle gives (0, 0, -1); a point 360 pixels to its right is seen
// about 11 degrees off the vertical.
Vec3 ViewTowards(Vec2 p)
{
    return Normalised({p.x - PANEL_WIDTH / 2.0, p.y - PANEL_HEIGHT / 2.0, -CAMERA_HEIGHT});
}

// Signed distance to a regular hexagon with flat top and bottom edges: negative inside, zero on
// the edge. The radius is measured to the middle of an edge, not to a corner. With radius 2.9 the
// centre gives -2.9 and (0, 5) gives 2.1.
double HexagonDistance(double x, double y, double radius)
{
    // Folds the plane into one sixth, where the hexagon is a single edge.
    constexpr double KX = -0.866025403784438647;
    constexpr double KY = 0.5;
    constexpr double KZ = 0.577350269189625765;
    x = std::abs(x);
    y = std::abs(y);
    // Points beyond the mirror line are reflected across it; for the others the minimum is 0 and
    // nothing moves.
    const double fold = 2.0 * std::min(KX * x + KY * y, 0.0);
    x -= fold * KX;
    y -= fold * KY;
    // Takes off the part of x that lies along the edge, so that x keeps a remainder just past a
    // corner. There the length below is the distance to the corner itself.
    x -= std::clamp(x, -KZ * radius, KZ * radius);
    y -= radius;
    return Length(x, y) * (y < 0.0 ? -1.0 : 1.0);
}

LinearRgb LampColour(int index)
{
    if (index < LAMP_GREENS)
        return LAMP_GREEN;
    if (index < LAMP_GREENS + LAMP_AMBERS)
        return LAMP_AMBER;
    return LAMP_RED;
}

} // namespace

FrontPanel::FrontPanel()
    : m_metal(PANEL_WIDTH, PANEL_HEIGHT, METAL_SEED),
      m_wordmark("PELMARK", WORDMARK_LEFT, WORDMARK_BASELINE, WORDMARK_STYLE, TextAlign::Left)
{
    // Centres and labels are added row by row, so an index into m_switchCentres is the switch
    // number that Render tests.
    for (int row = 0; row < SWITCH_ROWS; ++row)
        for (int column = 0; column < SWITCH_COLUMNS; ++column) {
            const Vec2 centre{SWITCH_RIGHT_X - (SWITCH_COLUMNS - 1 - column) * SWITCH_PITCH_X, SWITCH_ROW_Y[row]};
            m_switchCentres.push_back(centre);
            // A switch at scale 1 reaches 31.5 pixels from its centre, the same as LABEL_RISE, so
            // the baseline sits at the limit of its shadow. Lowering the labels would put them
            // under it.
            m_switchLabels.emplace_back(SWITCH_LABELS[row][column], centre.x, centre.y - LABEL_RISE, LABEL_STYLE,
                                        TextAlign::Centre);
        }
    m_stripLegends.emplace_back("LEVEL", LAMP_FIRST_X - 1.0, 142.0, STRIP_SMALL_PRINT, TextAlign::Left);
    // The baseline lies 2.3 below the lamps' centre line, half of the style's 4.6, to centre the
    // word on its lamps.
    m_stripLegends.emplace_back("IN", 44.0, LAMP_ROW_Y[0] + 2.3, STRIP_SMALL_PRINT, TextAlign::Left);
    m_stripLegends.emplace_back("OUT", 44.0, LAMP_ROW_Y[1] + 2.3, STRIP_SMALL_PRINT, TextAlign::Left);
    m_stripLegends.emplace_back("MULTI-EFFECTS FLOOR UNIT", WORDMARK_LEFT + 1.0, TAGLINE_BASELINE, STRIP_SMALL_PRINT,
                                TextAlign::Left);
    m_stripLegends.emplace_back("PM-18", BADGE_CENTRE.x, BADGE_BASELINE, BADGE_STYLE, TextAlign::Centre);
}

Image8 FrontPanel::Render(PixelRect rect, PanelLights lights, int scale) const
{
    // Built anew for each call because the lit state is part of a Footswitch. A litSwitch that
    // matches no index leaves them all dark.
    std::vector<Footswitch> switches;
    for (std::size_t i = 0; i < m_switchCentres.size(); ++i)
        switches.emplace_back(m_switchCentres[i], 1.0, ViewTowards(m_switchCentres[i]),
                              static_cast<int>(i) == lights.litSwitch);

    // Sorting by row spares Shade from testing all switches and labels at each sample. The rows
    // hold pointers into switches and m_switchLabels, so neither vector may grow after this point;
    // switches must also outlive the render call below.
    std::vector<RowParts> rows(static_cast<std::size_t>(rect.height));
    for (int i = 0; i < rect.height; ++i) {
        const double top = rect.y + i;
        const double bottom = top + 1.0;
        RowParts& row = rows[static_cast<std::size_t>(i)];
        // A part is listed if it touches the row's span from top to bottom, not just its middle,
        // since samples can fall anywhere within the pixel.
        for (const Footswitch& footswitch : switches)
            if (bottom >= footswitch.Centre().y - footswitch.Reach() && top <= footswitch.Centre().y + footswitch.Reach())
                row.switches.push_back(&footswitch);
        for (const StrokeText& label : m_switchLabels)
            if (bottom >= label.Top() && top <= label.Bottom())
                row.labels.push_back(&label);
    }
    // Qualified because the member Render hides the free function of that name.
    return artwork::Render(rect, [&](double x, double y) {
        // Samples come in panel coordinates, so the rectangle's top is taken off to find the row:
        // with rect.y = 100, y = 106.25 uses row 6. The cast cuts towards zero, which finds the
        // right row for y of 0 and up.
        return Shade(x, y, rows[static_cast<std::size_t>(static_cast<int>(y) - rect.y)], lights.ledLit, scale);
    }, scale);
}

LinearRgb FrontPanel::Shade(double x, double y, const RowParts& parts, bool ledLit, int scale) const
{
    // The order is that of the real layers. Switches come last because their shadow and red spill
    // must fall on what is already painted.
    LinearRgb colour = Metal(x, y, scale);
    for (const StrokeText* label : parts.labels)
        colour = Over(colour, {LABEL_INK, LABEL_INK_OPACITY * label->Coverage(x, y)});
    colour = DisplayStrip(x, y, colour, ledLit);
    colour = Screws(x, y, colour);
    for (const Footswitch* footswitch : parts.switches) {
        // The row lists settle the vertical reach, so just the horizontal one is left to test.
        if (std::abs(x - footswitch->Centre().x) > footswitch->Reach())
            continue;
        // Shadow scales the light already there, while spill adds to it, so the red glow is not
        // dimmed by the switch's own shadow.
        colour = colour * footswitch->ShadowFactor(x, y) + footswitch->Spill(x, y);
        colour = Over(colour, footswitch->Body(x, y));
    }
    return colour;
}

LinearRgb FrontPanel::Metal(double x, double y, int scale) const
{
    const double across = x / PANEL_WIDTH - 0.5;
    const double down = y / PANEL_HEIGHT - 0.5;
    const double sheen = SHEEN_LEVEL * Bump((x - SHEEN_X - SHEEN_LEAN * y) / SHEEN_HALF_WIDTH);
    // Both offsets run from -0.5 to 0.5. Before sheen, the top left corner gets 1 + 0.11 + 0.08 =
    // 1.19 and the bottom right 0.81.
    double level = 1.0 - LIGHT_FALL_ACROSS * across - LIGHT_FALL_DOWN * down + sheen;
    // In a corner the squares add up to 0.5, so the factor 2 makes the darkening there exactly
    // VIGNETTE.
    level *= 1.0 - VIGNETTE * (across * across + down * down) * 2.0;
    // The grain has the picture's own pixels: a larger drawing blends it rather than repeat each
    // grain pixel in a block.
    const double grain = scale == 1 ? m_metal.Grain(static_cast<int>(x), static_cast<int>(y)) : m_metal.SmoothGrain(x, y);
    level *= 1.0 + GRAIN_CONTRAST * (1.0 + SHEEN_GRAIN * sheen) * grain;

    const double fromTop = y;
    const double fromLeft = x;
    const double fromRight = PANEL_WIDTH - x;
    const double fromBottom = PANEL_HEIGHT - y;
    const double nearest = std::min({fromTop, fromLeft, fromRight, fromBottom});
    double edge = BEVEL_BOTTOM;
    // Comparing doubles for equality works here because nearest is a copy of one of the four. In a
    // tie the earlier test wins, so the top bevel takes both upper corners.
    if (nearest == fromTop)
        edge = BEVEL_TOP;
    else if (nearest == fromLeft)
        edge = BEVEL_LEFT;
    else if (nearest == fromRight)
        edge = BEVEL_RIGHT;
    level *= Mix(1.0, edge, Inside(nearest - BEVEL_WIDTH));
    // Multiplies on top of the bevel: the outermost line at the top edge gets about 1.35 * 0.4 =
    // 0.54 of the metal's light.
    level *= Mix(1.0, RIM_DARK, Inside(nearest - 1.0));
    return ALUMINIUM * level;
}

LinearRgb FrontPanel::DisplayStrip(double x, double y, LinearRgb below, bool ledLit) const
{
    // Negative inside the strip and positive outside.
    const double d = RoundedRectDistance(x, y, STRIP_CENTRE.x, STRIP_CENTRE.y, STRIP_HALF_SIZE.x, STRIP_HALF_SIZE.y,
                                         STRIP_RADIUS);
    if (d > GROOVE_WIDTH * 2.0)
        return below;
    // Darkens the metal around the strip's outline, before the face is mixed in over the inner
    // half.
    below = below * (1.0 - GROOVE_DEPTH * Bump(d / (GROOVE_WIDTH * 2.0)));
    const double inside = Inside(d);
    if (inside <= 0.0)
        return below;

    LinearRgb face = StripFace(x, y, d);
    // The light is added to the face before the mix below, so it stays within the strip. Just the
    // first position of the row is lit.
    if (ledLit) {
        const double r = Length(x - (LED_ROW_FIRST_X + LED_SIZE / 2.0), y - (LED_ROW_Y + LED_SIZE / 2.0));
        face = face + LED_RED * Bump(r / LED_SPREAD) + LED_HOT * Bump(r / LED_CORE);
    }
    return Mix(below, face, inside);
}

LinearRgb FrontPanel::StripFace(double x, double y, double edgeDistance) const
{
    const double top = STRIP_CENTRE.y - STRIP_HALF_SIZE.y;
    // 0 at the strip's upper edge, y = 124, and 1 at its lower edge, y = 190. The gloss factor
    // thus falls from 1.35 to 0.65.
    const double down = (y - top) / (2.0 * STRIP_HALF_SIZE.y);
    LinearRgb face = STRIP_BLACK * (1.0 + STRIP_GLOSS * (1.0 - 2.0 * down));
    face = face + Grey(STRIP_SHEEN_LEVEL * Bump((down - STRIP_SHEEN_Y) / STRIP_SHEEN_HALF_HEIGHT));
    // The rounded lip of the strip catches the light along its upper edge.
    const double lip = Bump((edgeDistance + 1.0) / 1.0);
    face = face + Grey(STRIP_EDGE_LIGHT * lip * Mix(1.0, 0.3, SmoothStep(0.3, 0.7, down)));

    // Skips both lamp rows for samples well to the side, here outside x = 61 to 152. The margins
    // must stay wide enough for the lamps' soft edges.
    const bool nearLamps = x > LAMP_FIRST_X - 1.0 && x < LAMP_FIRST_X + LAMP_COUNT * LAMP_PITCH;
    for (int row = 0; nearLamps && row < static_cast<int>(LAMP_ROW_Y.size()); ++row)
        for (int i = 0; i < LAMP_COUNT; ++i) {
            const double cx = LAMP_FIRST_X + LAMP_HALF_SIZE.x + i * LAMP_PITCH;
            const double cy = LAMP_ROW_Y[static_cast<std::size_t>(row)];
            const double lampDistance =
                RoundedRectDistance(x, y, cx, cy, LAMP_HALF_SIZE.x, LAMP_HALF_SIZE.y, LAMP_RADIUS);
            if (lampDistance > 1.0)
                continue;
            // Brightens the upper half of a lamp as if its glass caught light, fading out at its
            // centre line.
            const double upper = 1.0 - SmoothStep(cy - LAMP_HALF_SIZE.y, cy, y);
            const LinearRgb lamp = LampColour(i) * LAMP_UNLIT + Grey(LAMP_GLASS * upper);
            face = Mix(face, lamp, Inside(lampDistance));
        }

    // The product of two coverages, one for height and one for length, gives a thin bar with soft
    // edges on all sides.
    const double track = Inside(std::abs(y - TRACK_Y) - TRACK_HALF_HEIGHT) *
                         Inside(std::max(TRACK_LEFT - x, x - TRACK_RIGHT));
    face = Mix(face, TRACK_LIGHT, track);

    for (const StrokeText& legend : m_stripLegends)
        face = Over(face, {STRIP_PRINT, STRIP_PRINT_OPACITY * legend.Coverage(x, y)});
    const double badge = RoundedRectDistance(x, y, BADGE_CENTRE.x, BADGE_CENTRE.y, BADGE_HALF_SIZE.x,
                                             BADGE_HALF_SIZE.y, BADGE_RADIUS);
    // The absolute value turns the filled shape into its outline: a line BADGE_LINE wide, centred
    // on the badge's edge.
    face = Over(face, {STRIP_PRINT, STRIP_PRINT_OPACITY * Inside(std::abs(badge) - BADGE_LINE / 2.0)});
    const double wordmark = m_wordmark.Coverage(x, y);
    if (wordmark > 0.0) {
        // 0 at the top of the letters and 1 at their foot, to shade them from light to dark.
        const double height = Clamp01((y - m_wordmark.Top()) / (m_wordmark.Bottom() - m_wordmark.Top()));
        face = Over(face, {Mix(WORDMARK_TOP, WORDMARK_FOOT, height), wordmark});
    }

    const double bezel = RoundedRectDistance(x, y, BEZEL_CENTRE.x, BEZEL_CENTRE.y, BEZEL_HALF_SIZE.x,
                                             BEZEL_HALF_SIZE.y, BEZEL_RADIUS);
    if (bezel < 1.0) {
        const PixelRect& w = DISPLAY_WINDOW_RECT;
        // The window is left plain white with hard edges, covering everything painted so far. The
        // bounds are half open, so it fills exactly width by height pixels.
        if (x >= w.x && x < w.x + w.width && y >= w.y && y < w.y + w.height)
            return WINDOW_WHITE;
        // The largest of the four is how far the sample lies beyond the window; it is not negative
        // here, as samples within have returned.
        const double fromWindow = std::max({w.x - x, x - (w.x + w.width), w.y - y, y - (w.y + w.height)});
        // The limits are given from bottom to top, so the value rises from 0 at the bezel's lower
        // edge to 1 at its upper one.
        const double upper = SmoothStep(BEZEL_CENTRE.y + BEZEL_HALF_SIZE.y, BEZEL_CENTRE.y - BEZEL_HALF_SIZE.y, y);
        const double chamfer = Bump((bezel + 0.8) / 1.0) * Mix(0.35, 1.0, upper);
        const LinearRgb bezelFace = BEZEL_FACE + Grey(STRIP_EDGE_LIGHT * chamfer);
        // Next to the window the lip is nearly black and turns into the bezel's face over
        // BEZEL_LIP_WIDTH pixels.
        face = Mix(face, Mix(BEZEL_LIP, bezelFace, SmoothStep(0.0, BEZEL_LIP_WIDTH, fromWindow)), Inside(bezel));
    }
    return face;
}

LinearRgb FrontPanel::Screws(double x, double y, LinearRgb below) const
{
    const std::array<Vec2, 4> centres = {{{SCREW_INSET, SCREW_INSET},
                                          {PANEL_WIDTH - SCREW_INSET, SCREW_INSET},
                                          {SCREW_INSET, SCREW_BOTTOM_Y},
                                          {PANEL_WIDTH - SCREW_INSET, SCREW_BOTTOM_Y}}};
    for (const Vec2& c : centres) {
        const double dx = x - c.x;
        const double dy = y - c.y;
        // The shadow ends 9 pixels from its own centre, which is shifted by up to 1.4, so 11
        // pixels hold it all. An offset above 2 would be cut off here.
        if (std::abs(dx) > SCREW_SHADOW_OUTER + 2.0 || std::abs(dy) > SCREW_SHADOW_OUTER + 2.0)
            continue;
        const double shadowDistance = Length(dx - SCREW_SHADOW_OFFSET.x, dy - SCREW_SHADOW_OFFSET.y);
        // Laid down before the head, which then covers the part beneath it.
        below = below * (1.0 - SCREW_SHADOW_DEPTH * (1.0 - SmoothStep(SCREW_RADIUS - 1.0, SCREW_SHADOW_OUTER,
                                                                      shadowDistance)));
        const double r = Length(dx, dy);
        const double head = Inside(r - SCREW_RADIUS);
        if (head <= 0.0)
            continue;
        const double slope = SCREW_DOME_SLOPE * r / SCREW_RADIUS;
        // The slope grows from 0 at the centre to 0.8 at the rim. The centre needs its own case
        // because dx / r would divide zero by zero.
        const Vec3 normal = r > 0.0 ? Normalised({slope * dx / r, slope * dy / r, 1.0}) : Vec3{0.0, 0.0, 1.0};
        const double lambert = std::max(Dot(normal, KeyLight()), 0.0);
        // The view is taken once for the screw's centre, as it hardly changes across so small a
        // head.
        LinearRgb steel = Mix(SCREW_STEEL * Mix(SCREW_AMBIENT, 1.0, lambert), Chrome(normal, ViewTowards(c)), SCREW_MIRROR);
        // The socket's walls: the far wall faces the light and shows, the near one is in shadow.
        const double socket = HexagonDistance(dx, dy, SOCKET_RADIUS);
        const Vec2 light = KeyLightAcross();
        const double wall = Clamp01(-(dx * light.x + dy * light.y) / SOCKET_RADIUS);
        // The wall's light fades out 1.2 pixels in from the hexagon's edge, leaving the floor
        // dark. At most it makes the hole 1 + 2.5 = 3.5 times as bright.
        const LinearRgb hole = SOCKET_DARK * (1.0 + SOCKET_WALL * wall * SmoothStep(-1.2, 0.0, socket));
        steel = Mix(steel, hole, Inside(socket));
        below = Mix(below, steel, head);
    }
    return below;
}

} // namespace artwork
