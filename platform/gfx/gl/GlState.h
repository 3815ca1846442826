#pragma once
// The OpenGL state the renderer changes, cached so that a switch to what is already set costs
// nothing and every real change is counted for the frame's statistics.

#include <epoxy/gl.h>

namespace platform::gfx {

// Texture units the renderer binds (an effect's samplers take them from 0 up).
inline constexpr int kGlTextureUnits = 4;

enum class GlBlend { Off, Alpha, Add, Multiply, Custom };

class GlStateCache {
 public:
  // Puts the context into the state the cache starts from (after code that changed bindings
  // directly, or a context another renderer used before), so cache and context agree again.
  void Forget() {
    *this = GlStateCache();
    glUseProgram(0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int unit = kGlTextureUnits - 1; unit >= 0; --unit) {
      glActiveTexture(GLenum(GL_TEXTURE0 + unit));
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
  }

  void UseProgram(GLuint program) {
    if (program == program_) return;
    glUseProgram(program);
    program_ = program;
    ++changes_;
  }
  void BindTexture(int unit, GLuint texture) {
    if (texture == textures_[unit]) return;
    if (unit != activeUnit_) {
      glActiveTexture(GLenum(GL_TEXTURE0 + unit));
      activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    textures_[unit] = texture;
    ++changes_;
  }
  void BindVertexArray(GLuint vao) {
    if (vao == vao_) return;
    glBindVertexArray(vao);
    vao_ = vao;
    ++changes_;
  }
  void BindFramebuffer(GLuint fbo, int width, int height) {
    if (fbo != fbo_) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      fbo_ = fbo;
      ++changes_;
    }
    SetViewport(0, 0, width, height);
  }
  // The part of the bound target drawn into, in its pixels (rows from the top: the image is drawn
  // upside down, see uFlipY).
  void SetViewport(int x, int y, int width, int height) {
    if (x == viewportX_ && y == viewportY_ && width == viewportW_ && height == viewportH_) return;
    glViewport(x, y, width, height);
    viewportX_ = x, viewportY_ = y, viewportW_ = width, viewportH_ = height;
  }
  // Blend: custom factors are GL enums (used only with GlBlend::Custom).
  void SetBlend(GlBlend blend, GLenum src = GL_ONE, GLenum dst = GL_ZERO) {
    if (blend == blend_ && (blend != GlBlend::Custom || (src == src_ && dst == dst_))) return;
    if (blend == GlBlend::Off) {
      glDisable(GL_BLEND);
    } else {
      if (blend_ == GlBlend::Off) glEnable(GL_BLEND);
      switch (blend) {
        case GlBlend::Alpha:
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
          break;
        case GlBlend::Add:
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
          break;
        case GlBlend::Multiply:
          glBlendFunc(GL_DST_COLOR, GL_ZERO);
          break;
        default:
          glBlendFunc(src, dst);
          break;
      }
    }
    blend_ = blend, src_ = src, dst_ = dst;
    ++changes_;
  }
  void SetDepth(bool test, bool write) {
    if (test != depthTest_) {
      if (test)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      depthTest_ = test;
      ++changes_;
    }
    if (write != depthWrite_) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depthWrite_ = write;
      ++changes_;
    }
  }
  // 0 none, 1 back faces, 2 front faces (as seen with clockwise fronts).
  void SetCull(int mode) {
    if (mode == cull_) return;
    if (mode == 0) {
      glDisable(GL_CULL_FACE);
    } else {
      if (cull_ == 0) glEnable(GL_CULL_FACE);
      glCullFace(mode == 2 ? GL_FRONT : GL_BACK);
    }
    cull_ = mode;
    ++changes_;
  }
  void SetFrontFace(bool clockwise) {
    if (clockwise == frontCw_) return;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
    frontCw_ = clockwise;
    ++changes_;
  }

  GLuint Framebuffer() const { return fbo_; }
  GLuint Program() const { return program_; }
  int TakeChanges() {
    int n = changes_;
    changes_ = 0;
    return n;
  }
  int Changes() const { return changes_; }

 private:
  GLuint program_ = 0, vao_ = 0, fbo_ = 0;
  GLuint textures_[kGlTextureUnits] = {};
  int activeUnit_ = 0;
  int viewportX_ = -1, viewportY_ = -1, viewportW_ = -1, viewportH_ = -1;
  GlBlend blend_ = GlBlend::Off;
  GLenum src_ = GL_ONE, dst_ = GL_ZERO;
  bool depthTest_ = false, depthWrite_ = true;
  int cull_ = 0;
  bool frontCw_ = false;
  int changes_ = 0;
};

}  // namespace platform::gfx
