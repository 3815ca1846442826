// Base texture modulated by a light map, doubled or quadrupled.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
texture BaseTexture : TEXTURE0;
texture LightMapTexture : TEXTURE1;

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

glsl FS_Mod2x {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D LightMapTexture;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;

out vec4 fragColor;

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  vec3 light = texture(LightMapTexture, vTexCoord).rgb;
  fragColor = vec4(clamp(base.rgb * light * 2.0, 0.0, 1.0), base.a);
}
}

glsl FS_Mod4x {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D LightMapTexture;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;

out vec4 fragColor;

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  vec3 light = texture(LightMapTexture, vTexCoord).rgb;
  fragColor = vec4(clamp(base.rgb * light * 4.0, 0.0, 1.0), base.a);
}
}

technique Mod2x {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Mod2x;
  }
}

technique Mod4x {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Mod4x;
  }
}
