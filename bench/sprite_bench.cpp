#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/gfx/camera.h"
#include "engine/gfx/frame_builder.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/io/image.h"
#include "engine/scene/random.h"

namespace grelo {
namespace {

constexpr int width = 1136, height = 640;
constexpr PixelBox wholeSurface{0, 0, width, height};

Image translucentImage(int side) {
    Image image(side, side);
    for (std::uint8_t& byte : image.pixels) byte = static_cast<std::uint8_t>(dice().range(64, 255));
    return image;
}

/// Four full-screen layers under 400 sprites.
std::vector<Rect> busyScreen() {
    std::vector<Rect> quads(4, Rect::around({0, 0}, {width, height}));
    for (int i = 0; i < 400; ++i) {
        quads.push_back(Rect::around({dice().range(-520.0f, 520.0f), dice().range(-272.0f, 272.0f)}, {96, 96}));
    }
    return quads;
}

/// The floor to measure against: ready-made vertices in one call, with the least shader that shows a picture.
class RawDraw {
public:
    RawDraw(const std::vector<Rect>& quads, const Image& image) : program_(link()) {
        std::vector<float> vertices;
        for (const Rect& quad : quads) {
            for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(1, 1), Vec2(0, 1), Vec2(0, 0)}) {
                const Vec2 place = quad.at(corner) / Vec2(width, height) * 2.0f;
                vertices.insert(vertices.end(), {place.x, place.y, corner.x, 1 - corner.y});
            }
        }
        count_ = static_cast<GLsizei>(vertices.size() / 4);

        GLuint buffer = 0;
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, std::ssize(vertices) * sizeof(float), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);

        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    }

    void draw() const {
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glBindVertexArray(vertexArray_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindSampler(0, 0);
        glDrawArrays(GL_TRIANGLES, 0, count_);
    }

private:
    static GLuint link() {
        const GLuint program = glCreateProgram();
        const auto attach = [program](GLenum kind, const char* source) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
        };
        attach(GL_VERTEX_SHADER, R"(#version 300 es
            layout(location = 0) in vec4 place;
            out vec2 uv;
            void main() { gl_Position = vec4(place.xy, 0.0, 1.0); uv = place.zw; })");
        attach(GL_FRAGMENT_SHADER, R"(#version 300 es
            precision highp float;
            uniform sampler2D picture;
            in vec2 uv;
            out vec4 result;
            void main() { result = texture(picture, uv); })");
        glLinkProgram(program);
        return program;
    }

    // These go with the context.
    GLuint program_ = 0, vertexArray_ = 0, texture_ = 0;
    GLsizei count_ = 0;
};

template <class Draw>
double millisecondsOf(Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The two take turns, so that other load on the machine falls on both alike. The ratio should stay below 1.15.
void SpritesAgainstRawDraw(benchmark::State& state) {
    const auto context = GlContext::offscreen();
    const RenderTarget target(width, height);
    World game;
    const Image image = translucentImage(96);
    const std::vector<Rect> quads = busyScreen();
    const RawDraw raw(quads, image);
    const Picture picture = Picture::fromImage(image);
    game.scene().spawn<Camera>("camera");
    for (const Rect& quad : quads)
        game.scene().spawn<Sprite>("sprite", picture, quad.size()).node().moveTo(quad.centre());

    std::vector<double> rawTimes, treeTimes;
    for (auto _ : state) {
        rawTimes.push_back(millisecondsOf([&] { raw.draw(); }));
        treeTimes.push_back(
            millisecondsOf([&] { game.runFrame([] { renderer().draw(width, height, wholeSurface); }); }));
    }
    state.counters["raw_ms"] = median(rawTimes);
    state.counters["tree_ms"] = median(treeTimes);
    state.counters["ratio"] = median(treeTimes) / median(rawTimes);
}
BENCHMARK(SpritesAgainstRawDraw)->Iterations(200)->Unit(benchmark::kMillisecond);

/// Walking, sorting and batching 500 cells of ground, crop and icon, with the crops spread over two pages.
void FarmOfSpritesOnTheCpu(benchmark::State& state) {
    World game;
    const Camera* camera = &game.scene().spawn<Camera>("camera");
    std::array<Picture, 4> pages;
    for (Picture& page : pages) page = Picture::fromImage(translucentImage(64));
    for (int i = 0; i < 500; ++i) {
        const int row = i / 20, column = i % 20;
        Node& cell = game.scene().addChild("cell");
        cell.position = Vec3(column * 56 + row % 2 * 28 - 550, 280 - row * 22, 300 - 0.1 * i);
        cell.spawn<Sprite>("ground", pages[0], Vec2(56, 30)).node().position.z = 100;
        cell.spawn<Sprite>("crop", pages.at(1 + dice().range(0, 2)), Vec2(48, 56)).node().position.y = 16;
        cell.spawn<Sprite>("icon", pages[3], Vec2(20, 20)).node().position = {0, 40, -200};
    }

    FrameBuilder builder;
    std::size_t drawCalls = 0;
    for (auto _ : state) drawCalls = builder.build({&camera, 1}, width, height, wholeSurface).batches().size();
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
}
BENCHMARK(FarmOfSpritesOnTheCpu)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo
