#pragma once
// A round chrome footswitch seen from above: a domed cap with a spun finish, a dark gap, a
// smoked red light ring (lit when pressed) and a half-round chrome bezel, casting a soft shadow.

#include "Shading.h"

namespace artwork {

class Footswitch {
public:
    // `scale` is the drawing size against the panel's switches (1 = 48 pixels across the bezel);
    // `view` the unit direction the camera sees the switch in.
    Footswitch(Vec2 centre, double scale, Vec3 view, bool lit);

    // The share of light the shadow leaves on the surface at (x, y): 1 outside it.
    double ShadowFactor(double x, double y) const;
    // The red light that a lit ring throws on the surface around the bezel.
    LinearRgb Spill(double x, double y) const;
    // The switch itself.
    Layer Body(double x, double y) const;

    Vec2 Centre() const { return m_centre; }
    // Nothing of the switch, its shadow or its light reaches further from the centre than this.
    double Reach() const;

private:
    LinearRgb Cap(double r, double dx, double dy) const;
    LinearRgb Ring(double r, double dx, double dy) const;
    LinearRgb Bezel(double r, double dx, double dy) const;

    Vec2 m_centre;
    double m_scale;
    Vec3 m_view;
    bool m_lit;
};

} // namespace artwork
