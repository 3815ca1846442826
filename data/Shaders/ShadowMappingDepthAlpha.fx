// Alpha-tested shadow casters into the shadow map.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float FarPlane = 100.0;
texture BaseTexture : TEXTURE0;
float AlphaRef = 0.5;

glsl VS_Depth {
#version 330 core
uniform mat4 matWorldViewProj;
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 vTexCoord;

void main() {
  vTexCoord = inTexCoord;
  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);
}
}

glsl FS_DepthAlpha {
#version 330 core
uniform float FarPlane;
uniform sampler2D BaseTexture;
uniform float AlphaRef;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  if (texture(BaseTexture, vTexCoord).a < AlphaRef) discard;
  // A small bias, a fixed share of the light's depth range, keeps surfaces off their own shadow.
  fragColor = vec4(vec3(gl_FragCoord.z + 0.5 / max(FarPlane, 1.0)), 1.0);
}
}

technique Depth {
  pass P0 {
    VertexProgram = VS_Depth;
    FragmentProgram = FS_DepthAlpha;
  }
}

technique Shadow {
  pass P0 {
    VertexProgram = VS_Depth;
    FragmentProgram = FS_DepthAlpha;
  }
}
