/*
 * Builds the shader sources for drawing one full-frame triangle that samples a texture.
 * PresentVertex passes v_uv to whichever fragment shader it is linked with, and GlBackdropBlur
 * pairs it with the shrink and blur ones. The uniform names must match those looked up there.
 */
#include "engine/platform/gl/GlShaders.h"

#include "engine/platform/gl/GlShaderParts.h"

// The backdrop blur's programs and the full-frame copy that presents the scaled-up world.
namespace engine::glsl {
using parts::Join;

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so the triangle must be drawn with
// exactly three vertices.
std::string PresentVertex() {
    return Join(R"(
out vec2 v_uv;
void main() {
    // One triangle over the whole frame, from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    v_uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)");
}

// The offsets of -3, -1, 1 and 3 pixels fit a shrink by 8, so they must change along with
// kDownsample.
std::string ShrinkFragment() {
    return Join(R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;  // one pixel of the source
out vec4 o_color;
void main() {
    // 4 × 4 linear taps on pixel corners average the 8 × 8 block under this texel, so thin
    // bright details count by their area instead of flickering in and out between taps.
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            vec2 d = vec2(float(2 * x - 3), float(2 * y - 3)) * u_texel;
            sum += texture(u_source, v_uv + d).rgb;
        }
    }
    o_color = vec4(sum * 0.0625, 1.0);
}
)");
}

// The weights add up to 1 (0.2270 + 2 × 0.3865), so repeated rounds keep the brightness.
std::string BlurFragment() {
    return Join(R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
out vec4 o_color;
void main() {
    const float w[5] = float[5](0.2270, 0.1946, 0.1216, 0.0541, 0.0162);
    vec3 sum = texture(u_source, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        vec2 d = u_step * float(i);
        sum += (texture(u_source, v_uv + d).rgb + texture(u_source, v_uv - d).rgb) * w[i];
    }
    o_color = vec4(sum, 1.0);
}
)");
}

// Writes alpha as 1, whatever the frame holds.
std::string PresentFragment() {
    return Join(R"(
in vec2 v_uv;
uniform sampler2D u_frame;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_frame, v_uv).rgb, 1.0);
}
)");
}

}  // namespace engine::glsl
