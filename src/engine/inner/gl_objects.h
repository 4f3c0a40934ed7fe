#pragma once

#include "engine/mesh.h"

#include <GLES3/gl3.h>

/// Owners of OpenGL objects. Textures and meshes can outlive the display, so each knows whether its context is still
/// there.
namespace blorvy::gl {

class ContextBound {
public:
    ContextBound() = default;
    ContextBound(const ContextBound&) = delete;

    bool isUsable() const { return mContext == sContext; }
    static void contextEnded() { ++sContext; }

private:
    static inline int sContext = 0;
    int mContext = sContext;
};

/// Holds premultiplied colours, top row first. It can also be drawn into, with smoothed edges.
class Picture : public ContextBound {
public:
    Picture();
    ~Picture();

    void upload(Image image, bool mipmaps);
    void bind(bool tiled);

    void beginDrawing(int width, int height);
    void endDrawing();
    /// After `endDrawing`.
    Image read();

private:
    GLuint mTexture = 0, mFramebuffers[2] = {}, mRenderbuffers[2] = {};
    int mWidth = 0, mHeight = 0;
    bool mTiled = true;
};

class Geometry : public ContextBound {
public:
    explicit Geometry(const Mesh::Part& part);
    ~Geometry();

    void draw() const;

private:
    GLuint mArray = 0, mBuffers[2] = {};
    GLsizei mIndexCount;
};

/// Throws `std::runtime_error` when the driver refuses it.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource);

} // namespace blorvy::gl
