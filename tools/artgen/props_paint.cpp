// Paint helpers shared by the race props: gradient sources and circles (see props.h).
#include "props.h"

#include <cmath>

namespace art {
namespace {

// Adds each stop to the pattern in the order given, then makes the pattern the context's source;
// every gradient setter below funnels through here.
void SetGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<TStop> stops) {
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.At, s.Color.R, s.Color.G, s.Color.B, s.Alpha);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference once the pattern is set as source, so releasing ours
    // leaves it alive while in use.
    cairo_pattern_destroy(pattern);
}

} // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<TStop> stops) {
    SetGradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void SetRadial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
               std::initializer_list<TStop> stops) {
    SetGradient(cr, cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1), stops);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    // Starting a new sub-path keeps the arc from being joined by a line to the current point, so
    // several circles can share one path and be filled together.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

} // namespace art
