/*
 * Turns draw lists into OpenGL calls and reads finished pictures back from memory. The constructor
 * links both programs and records the vertex layout once; `draw` then clears, uploads the quads of
 * all batches in one go and issues one call for each batch that shows, with `apply` setting
 * texture, sampler, scissor, program and uniforms before it. The batches share one vertex buffer,
 * so a running quad count tells where each begins. A `RenderTarget` made before `draw` takes its
 * output and must still be bound when `read` is called.
 */
#include "engine/gfx/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <string>

#include "engine/base/fault.h"
#include "engine/io/image.h"

namespace grelo {
namespace {

// Places are pixels from the bottom left: on a surface 800 wide, x = 0 becomes -1, 400 becomes 0
// and 800 becomes 1. Texture places arrive in texels and are divided by the texture's size.
constexpr const char* vertexShader = R"(#version 300 es
uniform vec4 scale; // 2 / surface size, 1 / texture size
layout(location = 0) in vec4 place;
layout(location = 1) in vec4 color;
out vec2 uv;
flat out vec4 tint;
void main() {
    gl_Position = vec4(place.xy * scale.xy - 1.0, 0.0, 1.0);
    uv = place.zw * scale.zw;
    tint = color;
})";

constexpr const char* plainShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
in vec2 uv;
flat in vec4 tint;
out vec4 result;
void main() {
    result = texture(picture, uv) * tint;
})";

// The texel is a row vector here, so each group of four floats in the matrix gives one output
// channel. Clamping to the texel's alpha keeps the result premultiplied, which the blending in
// `draw` relies on.
constexpr const char* recoloringShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
uniform mat3x4 colorMatrix;
in vec2 uv;
flat in vec4 tint;
out vec4 result;
void main() {
    vec4 texel = texture(picture, uv);
    result = vec4(clamp(texel * colorMatrix, 0.0, texel.a), texel.a) * tint;
})";

/// Shows wherever no camera draws, such as beside a screen that does not fill its window.
constexpr Color surroundColor = Color::fromHex(0x2B1B0E);
constexpr std::array<GLuint, 6> quadIndices{0, 1, 2, 2, 3, 0};

// Deleting the shader here just marks it: it lives on while attached and goes with the program. A
// source that does not compile shows up as a failed link, which `link` reports.
void attachShader(GLuint program, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

// A bound sampler overrides the texture's own filtering and wrapping, so one texture can be drawn
// with different sampling within a frame.
GLuint makeSampler(GLint shrinking, GLint enlarging) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, shrinking);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, enlarging);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

/// A software rasteriser is faster without the scissor test.
void confine(const PixelBox& box, Vec2 surface) {
    if (Vec2(box.width(), box.height()) == surface) return glDisable(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.width(), box.height());
}

void clear(const PixelBox& box, const Color& color, Vec2 surface) {
    confine(box, surface);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

// The samplers must stand in the order of the `Sampling` values, because `apply` uses the value as
// an index.
GlDevice::GlDevice()
    : plain_(link(plainShader)),
      recoloring_(link(recoloringShader)),
      samplers_{makeSampler(GL_NEAREST, GL_NEAREST), makeSampler(GL_LINEAR, GL_LINEAR),
                makeSampler(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR)} {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    bindBuffers();
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Both pointers capture the array buffer bound at this moment, hence `bindBuffers` before
    // them. Colour bytes are normalised, so 255 reaches the shader as 1.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), bufferOffset(offsetof(Vertex, color)));
}

GlDevice::~GlDevice() {
    glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(recoloring_.name);
    glDeleteProgram(plain_.name);
}

GlDevice::Program GlDevice::link(const char* fragmentShader) {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, vertexShader);
    attachShader(program, GL_FRAGMENT_SHADER, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 512> reason{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(reason.size()), nullptr, reason.data());
        throw Fault(std::string("The graphics driver refuses a shader: ") + reason.data());
    }
    return {program, glGetUniformLocation(program, "scale"), glGetUniformLocation(program, "colorMatrix")};
}

// The vertex array comes first, since the index buffer's binding is stored in whichever vertex
// array is bound.
void GlDevice::bindBuffers() const {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

std::size_t GlDevice::draw(const DrawList& list, int width, int height, const std::set<const Texture*>& leftOut,
                           bool live) {
    const Vec2 surface(width, height);
    const PixelBox whole{0, 0, width, height};
    glViewport(0, 0, width, height);
    if (!list.background || list.background->box != whole) clear(whole, surroundColor, surface);
    if (list.background) clear(list.background->box, list.background->color, surface);

    glEnable(GL_BLEND);
    // Colours are premultiplied: the source is added as it is, and what lies below is scaled by 1
    // - alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    upload(list);
    // What lies under an opaque picture over the whole frame, the scene change's, is not drawn. Its textures are
    // bound as if it were, so that they are uploaded and kept as they would be, ready for when it shows again.
    const std::span<const Batch> batches = list.batches();
    const std::size_t shown = list.firstShown([&](const Texture& texture) { return !leftOut.contains(&texture); });
    std::size_t firstQuad = 0, calls = 0;
    for (const Batch& batch : batches.first(shown)) {
        if (!leftOut.contains(batch.state.texture)) {
            textures_.bind(*batch.state.texture, batch.state.sampling == Sampling::Mipmapped, live);
        }
        firstQuad += batch.quads.size();
    }
    for (const Batch& batch : batches.subspan(shown)) {
        if (leftOut.contains(batch.state.texture)) {
            // A batch left out was uploaded all the same, so its quads still count towards the
            // next one's offset.
            firstQuad += batch.quads.size();
            continue;
        }
        apply(batch.state, list, surface, live);
        // A quad takes six indices of four bytes: a batch starting at quad 10 begins 240 bytes
        // into the index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads.size() * quadIndices.size()), GL_UNSIGNED_INT,
                       bufferOffset(firstQuad * sizeof(quadIndices)));
        firstQuad += batch.quads.size();
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    textures_.sweep();
    return calls;
}

void GlDevice::upload(const DrawList& list) {
    staging_.clear();
    for (const Batch& batch : list.batches()) staging_.insert(staging_.end(), batch.quads.begin(), batch.quads.end());
    bindBuffers();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Quad)), staging_.data(),
                 GL_STREAM_DRAW);
    if (staging_.size() <= indexedQuads_) return;

    // Indices depend on nothing but a quad's position, so they are rebuilt just when a frame has
    // more quads than are indexed. Rounding up to a power of two makes that rarer: 5 quads make
    // room for 8. Quad 2 gets 8, 9, 10, 10, 11, 8.
    indexedQuads_ = std::bit_ceil(staging_.size());
    std::vector<GLuint> indices;
    for (GLuint quad = 0; quad < indexedQuads_; ++quad) {
        for (GLuint corner : quadIndices) indices.push_back(quad * 4 + corner);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
}

void GlDevice::apply(const DrawState& state, const DrawList& list, Vec2 surface, bool live) {
    const bool reduced = state.sampling == Sampling::Mipmapped;
    const auto [texels, mipmapped] = textures_.bind(*state.texture, reduced, live);
    // A mipmapping sampler needs the smaller levels, so without them the texture is sampled
    // bilinearly.
    const Sampling sampling = reduced && !mipmapped ? Sampling::Bilinear : state.sampling;
    // Unit 0, because the shaders' `picture` is never set and keeps its initial 0.
    glBindSampler(0, samplers_.at(static_cast<std::size_t>(sampling)));
    confine(state.scissor, surface);

    const bool recolors = state.colorMatrix != DrawState::noMatrix;
    const Program& program = recolors ? recoloring_ : plain_;
    glUseProgram(program.name);
    glUniform4f(program.scale, 2 / surface.x, 2 / surface.y, 1 / texels.x, 1 / texels.y);
    if (recolors) glUniformMatrix3x4fv(program.colorMatrix, 1, GL_FALSE, list.colorMatrix(state.colorMatrix).data());
}

// The framebuffer bound before is remembered and bound again at the end, so nested targets must
// end in the reverse order of their creation.
RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
    require(std::min(width, height) > 0 && std::max(width, height) <= Image::maxSide, "no picture can be of that size");
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glGenRenderbuffers(1, &colors_);
    glBindRenderbuffer(GL_RENDERBUFFER, colors_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colors_);
}

RenderTarget::~RenderTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colors_);
}

Image RenderTarget::read() const {
    Image image(width_, height_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL gives the bottom row first.
    for (int y = 0; y < height_ / 2; ++y) {
        // Rows change places in pairs and a middle one stays: with height 5, 0 and 4, then 1 and
        // 3.
        std::uint8_t* row = image.pixel(0, y);
        std::swap_ranges(row, row + width_ * Image::bytesPerPixel, image.pixel(0, height_ - 1 - y));
    }
    return image;
}

} // namespace grelo
