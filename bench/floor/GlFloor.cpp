// The least a window of ours can take: SDL's offscreen window with a GL ES 3.0 context (desktop
// 3.3 core where ES is missing), 540×960, the same attributes the game asks for, cleared and
// shown for 60 frames. Writes the most resident memory seen at any frame, in kB, into the file
// named by its first argument: the floor the launch benchmark measures the game above.
//
// With "--draw" after it, each frame also draws one triangle with one trivial program: the
// least that draws anything at all. A software rasterizer loads its shader compiler and code
// generator for that first program, tens of megabytes the game cannot do without.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace {

long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

SDL_GLContext TryContext(SDL_Window*& window, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (window)
        SDL_DestroyWindow(window);
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return window ? SDL_GL_CreateContext(window) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const bool draw = argc == 3 && std::string_view(argv[2]) == "--draw";
    if (argc != 2 && !draw) {
        std::fprintf(stderr, "usage: joyride_gl_floor OUT_FILE [--draw]\n");
        return 2;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window = nullptr;
    SDL_GLContext context = TryContext(window, true);
    if (!context)
        context = TryContext(window, false);
    if (!context)
        return 1;
    SDL_GL_SetSwapInterval(0);
    using ClearColorFn = void (*)(float, float, float, float);
    using ClearFn = void (*)(unsigned);
    using FinishFn = void (*)();
    const auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    const auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    const auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    using CreateShaderFn = unsigned (*)(unsigned);
    using ShaderSourceFn = void (*)(unsigned, int, const char* const*, const int*);
    using UintFn = void (*)(unsigned);
    using AttachFn = void (*)(unsigned, unsigned);
    using CreateProgramFn = unsigned (*)();
    using GenFn = void (*)(int, unsigned*);
    using DrawArraysFn = void (*)(unsigned, int, int);
    const auto drawArrays = reinterpret_cast<DrawArraysFn>(get("glDrawArrays"));
    if (draw) {
        const auto createShader = reinterpret_cast<CreateShaderFn>(get("glCreateShader"));
        const auto shaderSource = reinterpret_cast<ShaderSourceFn>(get("glShaderSource"));
        const auto compileShader = reinterpret_cast<UintFn>(get("glCompileShader"));
        const auto createProgram = reinterpret_cast<CreateProgramFn>(get("glCreateProgram"));
        const auto attachShader = reinterpret_cast<AttachFn>(get("glAttachShader"));
        const auto linkProgram = reinterpret_cast<UintFn>(get("glLinkProgram"));
        const auto useProgram = reinterpret_cast<UintFn>(get("glUseProgram"));
        const auto genVertexArrays = reinterpret_cast<GenFn>(get("glGenVertexArrays"));
        const auto bindVertexArray = reinterpret_cast<UintFn>(get("glBindVertexArray"));
        const char* vertex =
            "#version 300 es\nvoid main() { gl_Position = vec4(float(gl_VertexID & 1), "
            "float(gl_VertexID >> 1), 0.0, 1.0); }\n";
        const char* fragment =
            "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = "
            "vec4(1.0); }\n";
        const unsigned program = createProgram();
        const std::pair<unsigned, const char*> stages[] = {{0x8B31u, vertex}, {0x8B30u, fragment}};
        for (const auto& [stage, source] : stages) {
            const unsigned shader = createShader(stage);
            shaderSource(shader, 1, &source, nullptr);
            compileShader(shader);
            attachShader(program, shader);
        }
        linkProgram(program);
        useProgram(program);
        unsigned array = 0;
        genVertexArrays(1, &array);
        bindVertexArray(array);
    }
    long most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        clearColor(0.035f, 0.05f, 0.12f, 1.0f);
        clear(0x4000 | 0x100 | 0x400);  // colour, depth, stencil
        if (draw)
            drawArrays(0x0004, 0, 3);  // triangles
        SDL_GL_SwapWindow(window);
        finish();
        most = std::max(most, ResidentKb());
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    std::fprintf(out, "%ld\n", most);
    std::fclose(out);
    return 0;
}
