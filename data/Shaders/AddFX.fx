// Additive effects.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
texture BaseTexture : TEXTURE0;

glsl VS_Surface {
#version 330 core
uniform mat4 matWorldViewProj;
uniform mat4 matWorld;
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inTangent;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vTexCoord;

void main() {
  vec4 world = matWorld * vec4(inPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(matWorld) * inNormal;
  vTangent = mat3(matWorld) * inTangent.xyz;
  vTexCoord = inTexCoord;
  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);
}
}

glsl FS_Glow {
#version 330 core
uniform sampler2D BaseTexture;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  fragColor = vec4(texture(BaseTexture, vTexCoord).rgb, 1.0);
}
}

glsl FS_NoGlow {
#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  // Hides the glow of what lies behind.
  fragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
}

technique AddFX {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Glow;
  }
}

technique GlowPass {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Glow;
  }
}

technique NoGlowPass {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_NoGlow;
  }
}
