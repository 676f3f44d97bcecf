#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlProgram.h"

namespace engine {

class TextAtlas;
class UiBatcher;
struct UiRun;

// Draws the overlay quads into framebuffer 0, one call per run of quads sharing a program:
// shapes come from the shader, text from the glyph atlas, which is sent to its texture as it
// grows.
class GlUiPass {
public:
    explicit GlUiPass(const GlFunctions& gl);
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;
    ~GlUiPass();

    // Returns the number of GL draw calls made. `backdrop` is the blurred frame for images that
    // show what is behind them (0: none).
    // The viewport is `width` x `height` with its bottom-left corner at (originX, originY).
    int Draw(const UiBatcher& batch, TextAtlas* atlas, int width, int height, GLuint backdrop = 0,
             int originX = 0, int originY = 0);

    // The programs made after construction, on a quad's first need of them.
    enum class Late { AnyShape, Filled, Vignette, Blur };
    // Makes one of them and its draw state by drawing a speck with it at the middle of the
    // viewport into framebuffer 0, which the caller clears after (see GlScenePass::Prepare).
    // The blur's is made with `backdrop`, a texture like the blurred frame it draws with.
    void Prepare(Late program, int width, int height, GLuint backdrop, int originX = 0,
                 int originY = 0);
    // Programs compiled so far.
    int programsMade() const { return programsMade_; }

private:
    void SendAtlas(TextAtlas& atlas);
    void BeginDraw(GLuint backdrop);
    void EndDraw();

    // One per UiProgram, in its order.
    struct Program {
        Program(const GlFunctions& gl, const char* name, const std::string& vertex,
                const std::string& fragment)
            : program(gl, name, vertex, fragment) {}
        GlProgram program;
        GLint screen = -1;
        GLint origin = -1;
        GLint atlasUnit = -1;
        GLint backdropUnit = -1;
    };

    const GlFunctions& gl_;
    std::unique_ptr<Program> Make(const char* name, const std::string& fragment);
    const Program& ShapeProgram(int shape, bool filled);
    const Program& ProgramFor(const UiRun& run);
    void Use(const Program& p, int width, int height, int originX, int originY);

    std::string vertex_;
    std::array<std::unique_ptr<Program>, 4> programs_;  // by UiProgram; Shape's stays empty
    std::array<std::unique_ptr<Program>, 4> shapes_;    // panels, vignettes, any shape, filled
    GLuint array_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint atlasTexture_ = 0;
    bool atlasMade_ = false;
    int programsMade_ = 0;
};

}  // namespace engine
