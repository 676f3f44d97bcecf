/*
 * Checks that the GL function table loads its entry points and that shaders written in GLSL ES
 * 3.00 build on both ES and desktop contexts. A context is opened offscreen, the shader text goes
 * through PrepareShader or AdaptShader, and Build compiles and links the pair, handing back the
 * log so that an empty string means success. Rewriting the version line and loading from a partial
 * set of functions are tested without any window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/Engine.h"
#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace engine;

namespace {

// An offscreen window with a context of either kind.
struct Context {
    // The order of these members matters: platform is opened with engine and gl is taken from
    // platform, so each is initialised after what it needs and destroyed before it.
    Engine engine{Engine::Options{}};
    std::unique_ptr<SdlPlatform> platform;
    const GlFunctions& gl;

    explicit Context(bool es) : platform(Open(engine, es)), gl(platform->gl()) {}

    // Static because it runs in the initialiser list, before the object is complete.
    static std::unique_ptr<SdlPlatform> Open(Engine& engine, bool es) {
        SdlPlatform::Options o;
        o.width = o.height = 16;
        o.offscreen = true;
        o.desktopGl = !es;
        o.audio = false;
        o.haptics = false;
        return std::make_unique<SdlPlatform>(engine, o);
    }

    // Empty when the pair compiles and links, else the compiler's log.
    std::string Build(const std::string& vertex, const std::string& fragment) const {
        std::string log;
        const GLuint program = gl.CreateProgram();
        for (const auto& [kind, text] :
             {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
            const GLuint shader = gl.CreateShader(static_cast<GLenum>(kind));
            const char* source = text->c_str();
            gl.ShaderSource(shader, 1, &source, nullptr);
            gl.CompileShader(shader);
            GLint ok = 0;
            gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char buffer[1024] = {};
                gl.GetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
                log += buffer;
            }
            gl.AttachShader(program, shader);
            // A shader that is still attached is only marked for deletion here; GL frees it when
            // the program is deleted below.
            gl.DeleteShader(shader);
        }
        gl.LinkProgram(program);
        GLint linked = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        // A failed compile makes the link fail too, so the link is reported only when the compiler
        // said nothing. The result is then non-empty even if the driver gave no log.
        if (!linked && log.empty())
            log = "link failed";
        gl.DeleteProgram(program);
        return log;
    }
};

// What the renderer's shaders use: precision statements, explicit locations, a uniform block,
// a sampler.
const std::string kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 tint;
layout(std140) uniform Frame {
    mat4 viewProjection;
    vec4 fogColor;
};
out vec4 vTint;
out vec2 vUv;
void main() {
    vTint = tint * fogColor;
    vUv = position.xz;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the precision line is required
// there; desktop GLSL accepts it without effect.
const std::string kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec4 vTint;
in vec2 vUv;
layout(location = 0) out vec4 color;
void main() {
    color = texture(atlas, vUv) * vTint;
}
)";

void Nothing() {}

}  // namespace

TEST(GlFunctions, EsShadersBuildOnEsAndDesktopContextsAndInTheCoreDialect) {
    {
        Context es(true);
        EXPECT_TRUE(es.gl.es());
        EXPECT_TRUE(es.gl.nativeEsShaders());
        EXPECT_EQ(es.Build(es.gl.PrepareShader(kVertex), es.gl.PrepareShader(kFragment)), "");
    }
    Context core(false);
    EXPECT_FALSE(core.gl.es());
    EXPECT_GE(core.gl.majorVersion() * 10 + core.gl.minorVersion(), 33);
    EXPECT_EQ(core.Build(core.gl.PrepareShader(kVertex), core.gl.PrepareShader(kFragment)), "");
    // What a bare 3.3 context gets: the same bodies under `#version 330 core`.
    const std::string v = GlFunctions::AdaptShader(kVertex, false);
    // Passing false forces the rewrite even where the driver takes ES shaders itself, so this path
    // is tested on every desktop driver.
    const std::string f = GlFunctions::AdaptShader(kFragment, false);
    ASSERT_EQ(v.rfind("#version 330 core\n", 0), 0u) << v;
    EXPECT_EQ(core.Build(v, f), "");
}

TEST(GlFunctions, OnlyALeadingVersionLineIsRewritten) {
    // Blank space before the version line is allowed and kept, while a version inside a comment,
    // or none at all, leaves the text as it was.
    struct Case {
        const char* source;
        bool nativeEs;
        const char* expected;
    };
    for (const Case& c : {
             Case{"#version 300 es\nvoid main(){}", true, "#version 300 es\nvoid main(){}"},
             Case{"#version 300 es\nvoid main(){}", false, "#version 330 core\nvoid main(){}"},
             Case{"\n  #version 300 es\nx", false, "\n  #version 330 core\nx"},
             Case{"// #version 300 es\nx", false, "// #version 300 es\nx"},
             Case{"void main(){}", false, "void main(){}"},
         }) {
        EXPECT_EQ(GlFunctions::AdaptShader(c.source, c.nativeEs), c.expected) << c.source;
    }
}

TEST(GlFunctions, MissingEntryPointsAreAllNamed) {
    GlFunctions gl;
    const GlFunctions::ProcLoader partial = [](const char* name) -> void* {
        if (std::strcmp(name, "glBlitFramebuffer") == 0 || std::strcmp(name, "glReadPixels") == 0)
            return nullptr;
        // A non-null address is enough to count as found; the test calls nothing through the
        // table.
        return reinterpret_cast<void*>(&Nothing);
    };
    try {
        gl.Load(partial);
        FAIL() << "loaded without two functions";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // Both names must be in the one message, so a loader that stopped at the first missing
        // function would fail here.
        EXPECT_NE(what.find("glBlitFramebuffer"), std::string::npos) << what;
        EXPECT_NE(what.find("glReadPixels"), std::string::npos) << what;
    }
}
