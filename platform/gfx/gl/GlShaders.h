#pragma once
// The GLSL 330 programs of the OpenGL renderer: the lit, textured scene path (with skinning by
// bone palette, three light kinds and fog) and the flat path for 2D draws, lines and particles.

namespace platform::gfx::glsl {

inline constexpr int kMaxLights = 8;
inline constexpr int kMaxBones = 64;

// Vertex attributes, shared by both programs.
inline constexpr int kPosition = 0, kNormal = 1, kUv0 = 2, kUv1 = 3, kColor = 4, kBones = 5,
                     kWeights = 6;

// The engine's row vectors times row-major matrices: a row-major matrix handed to GLSL untransposed
// reads as its transpose, so "m * v" in GLSL is "v * M" here. Depth comes out in [0, 1] as the
// stand-in's projection gives it and is mapped to GL's [-1, 1]; uFlipY turns the image upside down
// for off-screen targets so their rows run from the top like the stand-in's images.
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in vec4 aColor;
layout(location = 5) in uvec4 aBones;
layout(location = 6) in vec4 aWeights;
uniform mat4 uWorld;
uniform mat4 uViewProj;
uniform mat4 uTexMod;
uniform int uSkinned;
uniform mat4 uBones[64];
uniform float uFlipY;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv0;
out vec2 vUv1;
out vec4 vColor;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 n = aNormal;
  if (uSkinned != 0) {
    vec3 sp = vec3(0.0), sn = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < 4; ++i) {
      float w = aWeights[i];
      if (w <= 0.0 || aBones[i] >= 64u) continue;
      mat4 m = uBones[aBones[i]];
      sp += (m * p).xyz * w;
      sn += mat3(m) * n * w;
      total += w;
    }
    if (total > 0.0) { p = vec4(sp / total, 1.0); n = sn; }
  }
  vec4 wp = uWorld * p;
  vWorldPos = wp.xyz;
  vNormal = mat3(uWorld) * n;
  vUv0 = (uTexMod * vec4(aUv0, 0.0, 1.0)).xy;
  vUv1 = aUv1;
  vColor = aColor;
  gl_Position = uViewProj * wp;
  gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
  gl_Position.y *= uFlipY;
}
)";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv0;
in vec2 vUv1;
in vec4 vColor;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform int uUseTex0;
uniform int uUseTex1;
uniform vec4 uDiffuse;
uniform vec4 uAmbient;
uniform vec4 uSpecular;
uniform vec4 uEmissive;
uniform float uPower;
uniform int uLit;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightDiffuse[8];
uniform vec3 uLightAmbient[8];
uniform vec3 uLightSpecular[8];
uniform vec3 uLightAtten[8];
uniform float uLightRange[8];
uniform vec2 uLightCone[8];
uniform float uLightFalloff[8];
uniform vec3 uGlobalAmbient;
uniform vec3 uEye;
uniform int uFog;
uniform int uFogType;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAlphaTest;
uniform float uAlphaRef;
out vec4 fragColor;
void main() {
  vec4 base = uUseTex0 != 0 ? texture(uTex0, vUv0) : vec4(1.0);
  base *= vColor;
  vec3 color;
  float alpha = base.a * uDiffuse.a;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorldPos);
    vec3 ambient = uGlobalAmbient, diffuse = vec3(0.0), specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l;
      float atten = 1.0;
      if (uLightType[i] == 3) {
        l = -normalize(uLightDir[i]);
      } else {
        vec3 d = uLightPos[i] - vWorldPos;
        float dist = length(d);
        if (uLightRange[i] > 0.0 && dist > uLightRange[i]) continue;
        l = d / max(dist, 1e-5);
        vec3 a = uLightAtten[i];
        atten = 1.0 / max(a.x + a.y * dist + a.z * dist * dist, 1e-5);
        if (uLightType[i] == 2) {
          float c = dot(-l, normalize(uLightDir[i]));
          float inner = uLightCone[i].x, outer = uLightCone[i].y;
          if (c <= outer) continue;
          if (c < inner) atten *= pow((c - outer) / max(inner - outer, 1e-5), uLightFalloff[i]);
        }
      }
      ambient += uLightAmbient[i] * atten;
      float nl = max(dot(n, l), 0.0);
      diffuse += uLightDiffuse[i] * nl * atten;
      if (nl > 0.0 && uPower > 0.0)
        specular += uLightSpecular[i] * pow(max(dot(n, normalize(l + v)), 0.0), uPower) * atten;
    }
    color = uEmissive.rgb + uAmbient.rgb * ambient + uDiffuse.rgb * diffuse;
    color = color * base.rgb + uSpecular.rgb * specular;
  } else {
    color = base.rgb * uDiffuse.rgb;
  }
  if (uUseTex1 != 0) color *= texture(uTex1, vUv1).rgb;
  if (uAlphaTest != 0 && alpha < uAlphaRef) discard;
  if (uFog != 0) {
    float dist = length(uEye - vWorldPos);
    float f;
    if (uFogType == 1) f = exp(-uFogParams.z * dist);
    else if (uFogType == 2) f = exp(-pow(uFogParams.z * dist, 2.0));
    else f = (uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-5);
    color = mix(uFogColor, color, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(color, alpha);
}
)";

inline constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv0;
layout(location = 4) in vec4 aColor;
uniform mat4 uMatrix;
uniform float uFlipY;
uniform int uDepthMap;
out vec2 vUv0;
out vec4 vColor;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  if (uDepthMap != 0) gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
  gl_Position.y *= uFlipY;
  vUv0 = aUv0;
  vColor = aColor;
}
)";

inline constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 vUv0;
in vec4 vColor;
uniform sampler2D uTex0;
uniform int uUseTex0;
uniform int uAlphaTest;
uniform float uAlphaRef;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uUseTex0 != 0) c *= texture(uTex0, vUv0);
  if (uAlphaTest != 0 && c.a < uAlphaRef) discard;
  fragColor = c;
}
)";

// One direction of a separable Gaussian blur from one target's colour into another of the same
// size: the quad's corners are the texture's own coordinates, so texels land where they were.
inline constexpr const char* kBlurVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv0;
out vec2 vUv0;
void main() {
  vUv0 = aUv0;
  gl_Position = vec4(aPos.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv0;
uniform sampler2D uTex0;
uniform vec2 uStep;
uniform float uSigma;
uniform int uRadius;
out vec4 fragColor;
void main() {
  vec4 sum = texture(uTex0, vUv0);
  float total = 1.0;
  for (int i = 1; i <= uRadius; ++i) {
    float w = exp(-0.5 * float(i * i) / (uSigma * uSigma));
    sum += (texture(uTex0, vUv0 + uStep * float(i)) + texture(uTex0, vUv0 - uStep * float(i))) * w;
    total += 2.0 * w;
  }
  fragColor = sum / total;
}
)";

}  // namespace platform::gfx::glsl
