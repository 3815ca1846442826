// The softest blur of the shadow texture.
// Written by tools/make_shaders.py: edit the generator, not this file.

texture SourceTexture : TEXTURE0;
texture DepthTexture : TEXTURE2;
float2 TexelSize = {0.0009765625, 0.0009765625};
float2 BlurDirection = {1.0, 0.0};

glsl VS_Screen {
#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 vTexCoord;

void main() {
  // Screen quads arrive in 0..1 coordinates, top left first.
  vTexCoord = inTexCoord;
  gl_Position = vec4(inPosition.x * 2.0 - 1.0, 1.0 - inPosition.y * 2.0, 0.0, 1.0);
}
}

glsl FS_Blur9 {
#version 330 core
uniform sampler2D SourceTexture;
uniform sampler2D DepthTexture;
uniform vec2 TexelSize;
in vec2 vTexCoord;
uniform vec2 BlurDirection;
out vec4 fragColor;

void main() {
  const float weights[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec2 step = TexelSize * BlurDirection;
  vec4 sum = texture(SourceTexture, vTexCoord) * weights[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(SourceTexture, vTexCoord + step * float(i)) * weights[i];
    sum += texture(SourceTexture, vTexCoord - step * float(i)) * weights[i];
  }
  fragColor = sum;
}
}

technique Horiz {
  pass P0 {
    VertexProgram = VS_Screen;
    FragmentProgram = FS_Blur9;
  }
}

technique Vert {
  pass P0 {
    VertexProgram = VS_Screen;
    FragmentProgram = FS_Blur9;
  }
}
