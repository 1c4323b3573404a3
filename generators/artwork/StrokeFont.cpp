/*
 * Turns a text into line segments once, in the constructor, and answers coverage queries from
 * them. Each character's path string is split by PathReader into commands and points, curves are
 * flattened into short lines, and each point is scaled, slanted and moved to pixels. Coverage then
 * works from the distance to the nearest segment, which gives strokes round ends and joins with no
 * extra geometry. Characters missing from the table, unknown commands and unreadable numbers abort
 * the program.
 */
#include "StrokeFont.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace artwork {
namespace {

// Glyphs are drawn on a grid 6 units high, y down from the cap line to the baseline, as pen
// paths: M moves, L draws a line, Q a quadratic curve (control point, then end point).
constexpr double GLYPH_CAP_UNITS = 6.0;
constexpr int CURVE_STEPS = 8;

struct Glyph {
    char character;
    double width;
    const char* path;
};

constexpr Glyph GLYPHS[] = {
    {' ', 2.2, ""},
    {'-', 2.4, "M0.2,3.5 L2.2,3.5"},
    {'.', 0.6, "M0.3,5.7 L0.3,6"},
    {'0', 3.6, "M1.8,0 Q3.6,0 3.6,3 Q3.6,6 1.8,6 Q0,6 0,3 Q0,0 1.8,0"},
    {'1', 3.6, "M0.8,1.3 L2.3,0 L2.3,6"},
    {'2', 3.6, "M0.1,1.3 Q0.5,0 1.9,0 Q3.5,0 3.5,1.7 Q3.5,2.8 2.4,3.7 L0,6 L3.7,6"},
    {'3', 3.6, "M0.2,0.9 Q0.8,0 1.9,0 Q3.4,0 3.4,1.5 Q3.4,2.8 1.6,2.8 Q3.7,2.8 3.7,4.4 Q3.7,6 1.8,6 Q0.5,6 0,5"},
    {'4', 3.8, "M2.8,6 L2.8,0 L0,4.2 L3.8,4.2"},
    {'5', 3.6, "M3.4,0 L0.5,0 L0.2,2.7 Q0.9,2.3 1.9,2.3 Q3.7,2.3 3.7,4.1 Q3.7,6 1.8,6 Q0.6,6 0,5.1"},
    {'6', 3.7, "M3.3,0.6 Q2.8,0 1.9,0 Q0,0 0,3.4 Q0,6 1.9,6 Q3.7,6 3.7,4.2 Q3.7,2.5 1.9,2.5 Q0.6,2.5 0,3.6"},
    {'7', 3.7, "M0,0 L3.7,0 L1.4,6"},
    {'8', 3.7, "M1.85,2.8 Q0.2,2.8 0.2,1.4 Q0.2,0 1.85,0 Q3.5,0 3.5,1.4 Q3.5,2.8 1.85,2.8 "
               "Q0,2.8 0,4.4 Q0,6 1.85,6 Q3.7,6 3.7,4.4 Q3.7,2.8 1.85,2.8"},
    {'9', 3.7, "M0.4,5.4 Q0.9,6 1.8,6 Q3.7,6 3.7,2.6 Q3.7,0 1.8,0 Q0,0 0,1.8 Q0,3.5 1.8,3.5 Q3.1,3.5 3.7,2.4"},
    {'A', 4.2, "M0,6 L2.1,0 L4.2,6 M0.75,4 L3.45,4"},
    {'B', 3.9, "M0,6 L0,0 L2.5,0 Q3.7,0 3.7,1.45 Q3.7,2.9 2.5,2.9 L0,2.9 M2.5,2.9 Q3.9,2.9 3.9,4.45 "
               "Q3.9,6 2.5,6 L0,6"},
    {'C', 4.0, "M4,1 Q3.4,0 2.1,0 Q0,0 0,3 Q0,6 2.1,6 Q3.4,6 4,5"},
    {'D', 4.1, "M0,0 L0,6 L1.9,6 Q4.1,6 4.1,3 Q4.1,0 1.9,0 L0,0"},
    {'E', 3.5, "M3.5,0 L0,0 L0,6 L3.5,6 M0,2.9 L3.1,2.9"},
    {'F', 3.4, "M3.4,0 L0,0 L0,6 M0,2.9 L3,2.9"},
    {'G', 4.1, "M4,1 Q3.4,0 2.1,0 Q0,0 0,3 Q0,6 2.1,6 Q4.1,6 4.1,3.9 L4.1,3.3 L2.3,3.3"},
    {'H', 4.0, "M0,0 L0,6 M4,0 L4,6 M0,2.9 L4,2.9"},
    {'I', 0.0, "M0,0 L0,6"},
    {'J', 3.0, "M3,0 L3,4.4 Q3,6 1.5,6 Q0,6 0,4.6"},
    {'K', 3.9, "M0,0 L0,6 M3.8,0 L0,3.8 M1.35,2.55 L3.9,6"},
    {'L', 3.3, "M0,0 L0,6 L3.3,6"},
    {'M', 5.0, "M0,6 L0,0 L2.5,4.2 L5,0 L5,6"},
    {'N', 4.0, "M0,6 L0,0 L4,6 L4,0"},
    {'O', 4.4, "M2.2,0 Q4.4,0 4.4,3 Q4.4,6 2.2,6 Q0,6 0,3 Q0,0 2.2,0"},
    {'P', 3.8, "M0,6 L0,0 L2.4,0 Q3.8,0 3.8,1.6 Q3.8,3.2 2.4,3.2 L0,3.2"},
    {'Q', 4.4, "M2.2,0 Q4.4,0 4.4,3 Q4.4,6 2.2,6 Q0,6 0,3 Q0,0 2.2,0 M2.7,4.3 L4.3,6.3"},
    {'R', 3.9, "M0,6 L0,0 L2.4,0 Q3.8,0 3.8,1.6 Q3.8,3.2 2.4,3.2 L0,3.2 M2.1,3.2 L3.9,6"},
    {'S', 3.8, "M3.7,0.9 Q3.1,0 1.9,0 Q0.2,0 0.2,1.5 Q0.2,2.6 1.9,2.95 Q3.8,3.3 3.8,4.5 Q3.8,6 1.9,6 "
               "Q0.6,6 0,5"},
    {'T', 4.0, "M0,0 L4,0 M2,0 L2,6"},
    {'U', 4.0, "M0,0 L0,4 Q0,6 2,6 Q4,6 4,4 L4,0"},
    {'V', 4.2, "M0,0 L2.1,6 L4.2,0"},
    {'W', 5.6, "M0,0 L1.4,6 L2.8,1.3 L4.2,6 L5.6,0"},
    {'X', 4.0, "M0,0 L4,6 M4,0 L0,6"},
    {'Y', 4.2, "M0,0 L2.1,3.1 L4.2,0 M2.1,3.1 L2.1,6"},
    {'Z', 3.8, "M0.1,0 L3.8,0 L0,6 L3.8,6"},
};

// The match is exact, with no folding of case, so a lower-case letter ends in the abort.
const Glyph& GlyphFor(char c)
{
    for (const Glyph& glyph : GLYPHS)
        if (glyph.character == c)
            return glyph;
    // A legend may only use what the font draws: fail the generator, not the picture.
    std::abort();
}

// Consumes a path from the front. After each command the caller must take exactly its points, one
// for M and L and two for Q, or the next digit would be read as a command. It only views the text,
// which must outlive it.
class PathReader {
public:
    explicit PathReader(std::string_view path) : m_rest(path) {}

    bool NextCommand(char& command)
    {
        SkipSpaces();
        if (m_rest.empty())
            return false;
        command = m_rest.front();
        m_rest.remove_prefix(1);
        return true;
    }

    Vec2 NextPoint()
    {
        // x needs its own statement, because the comma has to be dropped between the two numbers.
        const double x = NextNumber();
        if (!m_rest.empty() && m_rest.front() == ',')
            m_rest.remove_prefix(1);
        return {x, NextNumber()};
    }

private:
    void SkipSpaces()
    {
        while (!m_rest.empty() && m_rest.front() == ' ')
            m_rest.remove_prefix(1);
    }

    double NextNumber()
    {
        SkipSpaces();
        double value = 0.0;
        // from_chars ignores the locale, so '.' is the decimal point everywhere, and it stops at
        // the first character that is not part of the number, such as the comma in "3.6,3".
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (error != std::errc{})
            std::abort();
        m_rest.remove_prefix(static_cast<std::size_t>(end - m_rest.data()));
        return value;
    }

    std::string_view m_rest;
};

// The weights u*u, 2ut and t*t add up to 1, and t = 0 and t = 1 give the end points. Halfway along
// the first curve of '0', from (1.8, 0) by (3.6, 0) to (3.6, 3), the point is (3.15, 0.75).
Vec2 QuadraticPoint(Vec2 from, Vec2 control, Vec2 to, double t)
{
    const double u = 1.0 - t;
    return {u * u * from.x + 2.0 * u * t * control.x + t * t * to.x,
            u * u * from.y + 2.0 * u * t * control.y + t * t * to.y};
}

// Projects `p` onto the line and clamps to the segment, so past an end the distance is to the end
// point. For p = (5, 4) and a segment from (0, 0) to (2, 0), t = 2.5 becomes 1 and the result is 9
// + 16 = 25.
double SquaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    double t = 0.0;
    // A segment of no length keeps t = 0 and is measured as a point, which avoids dividing by
    // zero.
    if (lengthSquared > 0.0)
        t = Clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared);
    const double dx = p.x - (a.x + t * abx);
    const double dy = p.y - (a.y + t * aby);
    return dx * dx + dy * dy;
}

} // namespace

StrokeText::StrokeText(std::string_view text, double x, double baseline, TextStyle style, TextAlign align)
    : m_halfWidth(style.strokeWidth / 2.0)
{
    // Pixels per glyph unit. The default style gives 8 / 6 = 1.33 pixels, and its tracking of 0.25
    // cap heights a gap of 1.5 units.
    const double unit = style.capHeight / GLYPH_CAP_UNITS;
    const double gap = style.tracking * GLYPH_CAP_UNITS;
    double advance = 0.0;
    // The whole line is measured before anything is placed, since centring needs its full width.
    for (char c : text)
        advance += GlyphFor(c).width + gap;
    // The loop also added a gap after the last glyph; left in, it would push centred text to the
    // left. "AB" in the default style comes to 4.2 + 1.5 + 3.9 = 9.6 units.
    advance -= gap;
    // Kept in glyph units, as place() multiplies by `unit` again. "AB" centred on x = 100 starts
    // at 100 - 6.4 = 93.6 pixels, or 70.2 units.
    double penX = (align == TextAlign::Centre ? x - advance * unit / 2.0 : x) / unit;

    // Glyph units to pixels, leaning each point by its height above the baseline.
    auto place = [&](Vec2 p) {
        // y = 6 lands on the baseline and does not lean; y = 0 lands a full cap height above it
        // and shifts by slant * capHeight.
        const double py = baseline - (GLYPH_CAP_UNITS - p.y) * unit;
        return Vec2{(penX + p.x) * unit + style.slant * (baseline - py), py};
    };
    for (char c : text) {
        const Glyph& glyph = GlyphFor(c);
        PathReader reader(glyph.path);
        // The pen stays in glyph units, so that control points and curve steps share one system;
        // place() is applied only to finished segments.
        Vec2 pen;
        char command = 0;
        while (reader.NextCommand(command)) {
            if (command == 'M') {
                pen = reader.NextPoint();
            } else if (command == 'L') {
                const Vec2 to = reader.NextPoint();
                m_segments.push_back({place(pen), place(to)});
                pen = to;
            } else if (command == 'Q') {
                const Vec2 control = reader.NextPoint();
                const Vec2 to = reader.NextPoint();
                // Each line starts at the parameter where the one before ended, so the curve has
                // no gaps.
                for (int i = 0; i < CURVE_STEPS; ++i) {
                    const Vec2 a = QuadraticPoint(pen, control, to, static_cast<double>(i) / CURVE_STEPS);
                    const Vec2 b = QuadraticPoint(pen, control, to, static_cast<double>(i + 1) / CURVE_STEPS);
                    m_segments.push_back({place(a), place(b)});
                }
                pen = to;
            } else {
                std::abort();
            }
        }
        // place() reads penX by reference, so it may move on only after the whole glyph is drawn.
        penX += glyph.width + gap;
    }

    // Reversed limits let the first segment set all four sides. A text that yields no segments
    // leaves them reversed, so Coverage returns 0, but Top() and Bottom() then hold extreme
    // values.
    m_left = m_top = std::numeric_limits<double>::max();
    m_right = m_bottom = std::numeric_limits<double>::lowest();
    for (const Segment& s : m_segments) {
        m_left = std::min({m_left, s.from.x, s.to.x});
        m_right = std::max({m_right, s.from.x, s.to.x});
        m_top = std::min({m_top, s.from.y, s.to.y});
        m_bottom = std::max({m_bottom, s.from.y, s.to.y});
    }
    // Inside() reaches 0 half a spread, 0.125 pixels, beyond the stroke's edge, so this margin
    // cuts off no ink.
    const double margin = m_halfWidth + SAMPLE_SPREAD;
    m_left -= margin;
    m_right += margin;
    m_top -= margin;
    m_bottom += margin;
}

double StrokeText::Coverage(double x, double y) const
{
    if (x < m_left || x > m_right || y < m_top || y > m_bottom)
        return 0.0;
    // Squared distances order the same way as distances, so one root at the end is enough. Taking
    // the nearest segment, not a sum, keeps crossings and joins from counting twice.
    double nearest = std::numeric_limits<double>::max();
    for (const Segment& s : m_segments)
        nearest = std::min(nearest, SquaredDistanceToSegment({x, y}, s.from, s.to));
    // The distance to the pen's centre line less half its width is the signed distance to the
    // ink's edge: with a 1.2 stroke, a sample 0.6 away is half covered.
    return Inside(std::sqrt(nearest) - m_halfWidth);
}

} // namespace artwork
