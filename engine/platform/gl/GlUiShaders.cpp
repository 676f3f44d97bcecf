/*
 * Builds GLSL source text for the overlay quads; nothing here touches GL or keeps state, so the
 * same arguments give the same string. A quad's description travels as vertex attributes, passes
 * through the shared vertex stage into the `v_` variables, and the fragment source it is linked
 * with turns those into a colour with straight, not premultiplied, alpha. The fragment sources
 * declare just the inputs they read, so a change to a `v_` name, type or `flat` qualifier in the
 * vertex source has to be repeated in each fragment source that declares it. Mismatches surface
 * when the program is linked, not when this C++ is compiled.
 */
#include "engine/platform/gl/GlShaders.h"

#include "engine/platform/gl/GlShaderParts.h"

// The UI pass's programs: one vertex program and the fragment program of each overlay kind.
namespace engine::glsl {
using parts::Join;
using parts::kVersion;

// Maps pixels to clip space by dividing by `u_screen`: on an 800 x 600 screen, (0, 0) becomes (-1,
// -1), the bottom-left corner, and (400, 300) becomes (0, 0), so y grows upwards. The viewport's
// own offset is not added here, because GL applies it after this stage. The attribute locations
// are fixed in the text, so the code that sets up the vertex arrays must use the same numbers 0 to
// 6. Only `v_uv` is interpolated; the `flat` values come from one vertex of each triangle, so the
// corners of a quad must all carry the same ones.
std::string UiVertex() {
    return Join(R"(
layout(location = 0) in vec2 a_position;  // window pixels
layout(location = 1) in vec2 a_uv;        // shares of the rectangle, or atlas coordinates
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_size;      // the rectangle in pixels
layout(location = 4) in vec4 a_shape;     // kind, corner radius in pixels, thickness, inner ratio
layout(location = 5) in vec2 a_shape2;    // points, angle in radians
layout(location = 6) in vec4 a_fill;      // method, origin, clockwise, amount
uniform vec2 u_screen;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec2 v_size;
flat out vec4 v_shape;
flat out vec2 v_shape2;
flat out vec4 v_fill;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_size = a_size;
    v_shape = a_shape;
    v_shape2 = a_shape2;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)");
}

// A `shape` of 0 or more fixes the kind at compile time; a negative one reads it per quad from
// `v_shape.x`. The defines go after `kVersion`, since GLSL wants its version line first, and
// before the `#if` tests. `filled` adds the cut: a clockwise radial fill of 0.25 from origin 2
// starts at 90 degrees, so 45 degrees (swept 45) stays and 180 (swept 270) goes. Distances become
// coverage over one pixel, 0.5 on the outline. Kind 0 measures in pixels and caps its radius, so
// 15 on a 40 x 20 panel becomes 10. Later `Detail` calls paint over earlier ones.
std::string UiFragment(int shape, bool filled) {
    return std::string(kVersion) + "#define SHAPE " + std::to_string(shape) + "\n#define FILLED " +
           (filled ? "1" : "0") + "\n" + R"(
in vec2 v_uv;
flat in vec4 v_color;
flat in vec2 v_size;
flat in vec4 v_shape;
flat in vec2 v_shape2;
flat in vec4 v_fill;
out vec4 o_color;

// Signed distances: negative inside.
float Box(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 b, float r) {
    return Box(p, b - r) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float Star(vec2 p, float outer, float inner, int points) {
    // A polygon of alternating outer and inner corners, the first pointing up.
    int n = 2 * clamp(points, 3, 16);
    float step_angle = 3.14159265 / float(n / 2);
    float d = 1e9;
    float s = 1.0;
    vec2 prev = inner * vec2(cos(1.5707963 - step_angle), sin(1.5707963 - step_angle));
    for (int i = 0; i < 32; ++i) {
        if (i >= n) break;
        float a = 1.5707963 + float(i) * step_angle;
        vec2 v = ((i & 1) == 0 ? outer : inner) * vec2(cos(a), sin(a));
        vec2 e = prev - v;
        vec2 w = p - v;
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v.y, p.y < prev.y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s = -s;
        prev = v;
    }
    return s * sqrt(d);
}
vec2 Rotate(vec2 p, float a) {
    float c = cos(a), s = sin(a);
    return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}
// Paints a detail of the shape (distance d) in a darker or lighter tone.
void Detail(inout float shade, float d, float px, float tone) {
    shade = mix(shade, tone, clamp(0.5 - d * px, 0.0, 1.0));
}

bool FillContains(vec2 p) {
    int method = int(v_fill.x + 0.5);
    float amount = v_fill.w;
    if (method == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    int origin = int(v_fill.y + 0.5);
    if (method == 1) return origin == 1 ? p.x >= 1.0 - amount : p.x <= amount;
    if (method == 2) return origin == 1 ? p.y >= 1.0 - amount : p.y <= amount;
    vec2 d = p - 0.5;
    if (d.x == 0.0 && d.y == 0.0) return true;
    float start = origin == 0 ? -90.0 : origin == 1 ? 0.0 : origin == 2 ? 90.0 : 180.0;
    float at = degrees(atan(d.y, d.x));
    float swept = v_fill.z > 0.5 ? start - at : at - start;
    swept = mod(swept + 720.0, 360.0);
    return swept <= amount * 360.0;
}

// Coverage of the sprite shape at this fragment; `shade` darkens its details.
float ShapeCoverage(int kind, out float shade) {
    shade = 1.0;
    if (kind == 99) return 1.0;  // a filled plain rectangle
    if (kind == 0) {
        vec2 p = (v_uv - 0.5) * v_size;
        float r = min(v_shape.y, 0.5 * min(v_size.x, v_size.y));
        return clamp(0.5 - RoundBox(p, 0.5 * v_size, r), 0.0, 1.0);
    }
    // Symbols are drawn in -1..1 across the rectangle (stretched with it); `px` turns their
    // distances into pixels for the anti-aliased edge.
    vec2 q = v_uv * 2.0 - 1.0;
    float px = 0.5 * min(v_size.x, v_size.y);
    // Round parts of wide pictures stay round: `a` unstretches them.
    vec2 a = v_size / min(v_size.x, v_size.y);
    float t = v_shape.z > 0.0 ? v_shape.z : 0.15;
    float d = 1.0;
    if (kind == 1) {
        d = length(q) - 1.0;
    } else if (kind == 2) {
        d = max(length(q) - 1.0, v_shape.w - length(q));
    } else if (kind == 3) {
        vec2 p = Rotate(q, v_shape2.y);
        d = Triangle(p, vec2(0.0, 0.9), vec2(0.95, -0.75), vec2(-0.95, -0.75));
    } else if (kind == 4) {
        vec2 p = Rotate(q, v_shape2.y);
        d = min(Segment(p, vec2(0.0, -0.85), vec2(0.0, 0.1)) - t,
                Triangle(p, vec2(0.0, 0.92), vec2(0.62, 0.05), vec2(-0.62, 0.05)));
    } else if (kind == 5) {
        d = min(Segment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.45)),
                Segment(q, vec2(-0.18, -0.45), vec2(0.66, 0.5))) - t;
    } else if (kind == 6) {
        d = min(Segment(q, vec2(-0.62, -0.62), vec2(0.62, 0.62)),
                Segment(q, vec2(-0.62, 0.62), vec2(0.62, -0.62))) - t;
    } else if (kind == 7) {
        d = min(Segment(q, vec2(0.0, -0.72), vec2(0.0, 0.72)),
                Segment(q, vec2(-0.72, 0.0), vec2(0.72, 0.0))) - t;
    } else if (kind == 8) {
        d = Star(q, 0.98, 0.98 * v_shape.w, int(v_shape2.x + 0.5));
    } else if (kind == 9) {
        vec2 c = q - vec2(0.0, 0.24);
        float shackle = c.y > 0.0 ? abs(length(c) - 0.42) - 0.11 : abs(abs(c.x) - 0.42) - 0.11;
        d = min(RoundBox(q - vec2(0.0, -0.36), vec2(0.74, 0.58), 0.14), shackle);
        Detail(shade, min(length(q - vec2(0.0, -0.26)) - 0.13,
                          Box(q - vec2(0.0, -0.46), vec2(0.05, 0.17))), px, 0.45);
    } else if (kind == 10) {
        float r = length(q);
        float ang = atan(q.y, q.x);
        float outer = 0.74 + 0.22 * smoothstep(-0.3, 0.3, cos(ang * max(v_shape2.x, 3.0)));
        d = max((r - outer) * 0.8, v_shape.w - r);
    } else if (kind == 11) {
        vec2 p = q * a;
        float w = a.x;
        d = min(RoundBox(p - vec2(0.0, -0.15), vec2(0.96 * w, 0.36), 0.2),
                RoundBox(p - vec2(-0.06 * w, 0.28), vec2(0.5 * w, 0.36), 0.3));
        vec2 rear = p - vec2(-0.56 * w, -0.5);
        vec2 front = p - vec2(0.56 * w, -0.5);
        float wheels = min(length(rear), length(front)) - 0.34;
        d = min(d, wheels);
        float glass = RoundBox(p - vec2(-0.06 * w, 0.33), vec2(0.42 * w, 0.22), 0.16);
        glass = max(glass, -(abs(p.x + 0.06 * w) - 0.05));
        Detail(shade, glass, px, 0.5);
        Detail(shade, wheels, px, 0.3);
        Detail(shade, min(length(rear), length(front)) - 0.13, px, 0.8);
    } else if (kind == 12) {
        d = length(q) - 0.96;
        Detail(shade, abs(length(q) - 0.72) - 0.05, px, 0.72);
        Detail(shade, Box(q, vec2(0.1, 0.38)), px, 0.72);
    } else if (kind == 13) {
        vec2 p = q * a;
        d = RoundBox(p, vec2(0.96 * a.x, 0.9), 0.12);
        Detail(shade, abs(RoundBox(p, vec2(0.96 * a.x - 0.16, 0.74), 0.08)) - 0.035, px, 0.75);
        Detail(shade, length(p) - 0.36, px, 0.7);
    } else if (kind == 14) {
        d = length(q) - 0.96;
        Detail(shade, -(length(q) - 0.66), px, 0.55);
    } else if (kind == 15) {
        d = RoundBox(q, vec2(0.94, 0.5), 0.5);
        Detail(shade, -d, px, 0.55);
        Detail(shade, length((q - vec2(0.44, 0.0)) * a) - 0.4, px, 1.0);
    } else if (kind == 16) {
        float caps = min(Box(q - vec2(0.0, 0.74), vec2(0.44, 0.2)),
                         Box(q - vec2(0.0, -0.74), vec2(0.44, 0.2)));
        d = min(RoundBox(q, vec2(0.36, 0.62), 0.1), caps);
        Detail(shade, caps, px, 0.6);
    } else if (kind == 17) {
        float py = q.y - clamp(floor(q.y / 0.34 + 0.5), -2.0, 2.0) * 0.34;
        float pins = Box(vec2(abs(q.x) - 0.8, py), vec2(0.16, 0.07));
        float body = RoundBox(q, vec2(0.64, 0.88), 0.08);
        d = min(body, pins);
        Detail(shade, body, px, 0.45);
        Detail(shade, length(q - vec2(-0.36, 0.58)) - 0.1, px, 0.8);
    } else if (kind == 18) {
        float pipe = min(Segment(q, vec2(-0.9, -0.45), vec2(0.35, -0.45)),
                         Segment(q, vec2(0.35, -0.45), vec2(0.35, 0.9))) - 0.22;
        float flanges = min(Box(q - vec2(-0.8, -0.45), vec2(0.09, 0.34)),
                            Box(q - vec2(0.35, 0.8), vec2(0.34, 0.09)));
        d = min(pipe, flanges);
        Detail(shade, flanges, px, 0.7);
    } else if (kind == 19) {
        // A rounded box that is 1 along the edges (and a little more in the corners): the red
        // hugs all four edges alike instead of pooling in the corners. The ramp runs a quarter
        // past the edge so that it is soft even on a narrow screen; smoothstep needs its edges
        // in order.
        vec2 e4 = q * q * q * q;
        float inner = min(v_shape.w, 0.999);
        return smoothstep(inner, 1.0 + 0.25 * (1.0 - inner), pow(e4.x + e4.y, 0.25));
    } else if (kind == 20) {
        // Along the diagonal: the handle, an open jaw at the upper right, a ring at the lower
        // left.
        vec2 p = Rotate(q, -0.785398);
        float handle = RoundBox(p, vec2(0.14, 0.62), 0.06);
        float head = length(p - vec2(0.0, 0.62)) - 0.33;
        float ring = length(p - vec2(0.0, -0.66)) - 0.26;
        float jaw = Box(p - vec2(0.0, 0.86), vec2(0.12, 0.32));
        float hole = length(p - vec2(0.0, -0.66)) - 0.1;
        d = max(min(min(handle, head), ring), -min(jaw, hole));
    }
    return clamp(0.5 - d * px, 0.0, 1.0);
}

void main() {
#if FILLED
    if (!FillContains(v_uv)) discard;
#endif
    float shade = 1.0;
#if SHAPE < 0
    float coverage = ShapeCoverage(int(v_shape.x + 0.5), shade);
#else
    // A constant: the compiler keeps only this shape's code.
    float coverage = ShapeCoverage(SHAPE, shade);
#endif
    float alpha = v_color.a * coverage;
    if (alpha <= 0.0) discard;
    o_color = vec4(v_color.rgb * shade, alpha);
}
)";
}

// The shortest of the fragment sources: the quad's colour goes out unchanged, with no coverage
// computed, so the quad's edges are as sharp as the rasterizer makes them and rounded corners,
// symbols or partial fills need `UiFragment` instead. The other outputs of the vertex stage are
// simply left unread, which GLSL allows, so this links with the same vertex source. As `v_color`
// is flat, a quad gets one colour across each triangle and cannot show a gradient. There is no
// `discard` either, so a quad with zero alpha still reaches blending.
std::string UiPlainFragment() {
    return Join(R"(
flat in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)");
}

// Here `v_uv` holds atlas coordinates, and the red channel is read as a field whose 0.5 level is
// the glyph's outline, with larger values inside. `fwidth` tells how much that field changes from
// one pixel to the next, so the soft edge stays about as wide on screen at any text size: a change
// of 0.1 gives `w` = 0.07, and alpha rises from 0 at 0.43 to full at 0.57. The lower limit of
// 0.002 keeps the two edges of `smoothstep` apart where the field is constant, as equal edges are
// undefined; the upper limit of 0.5 keeps the ramp within 0 to 1.
std::string UiTextFragment() {
    return Join(R"(
in vec2 v_uv;
flat in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    float d = texture(u_atlas, v_uv).r;
    float w = clamp(fwidth(d) * 0.7, 0.002, 0.5);
    o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)");
}

// Looks up the backdrop by the fragment's place on screen, not by `v_uv`, so the picture lines up
// with what lies behind the quad wherever the quad is. `gl_FragCoord` counts from the window's
// corner, unlike the vertex positions, so the origin must be taken off first: with an origin of
// (100, 0) and a screen of 800 x 600, window point (500, 300) samples (0.5, 0.5). Because the
// coordinates are shares, the texture may be smaller than the screen. `u_screen` is the same
// uniform the vertex stage declares, so both must keep the same type. The quad's colour tints the
// backdrop, white leaving it as it is, and alone sets the alpha.
std::string UiBlurFragment() {
    return Join(R"(
flat in vec4 v_color;
uniform sampler2D u_backdrop;
uniform vec2 u_screen;
uniform vec2 u_origin;  // the play area's corner in the window
out vec4 o_color;
void main() {
    vec3 behind = texture(u_backdrop, (gl_FragCoord.xy - u_origin) / u_screen).rgb;
    o_color = vec4(behind * v_color.rgb, v_color.a);
}
)");
}

}  // namespace engine::glsl
