// The screen warp: the frame slides in between the four edges.
// Written by tools/make_shaders.py: edit the generator, not this file.

texture ScreenTexture : TEXTURE0;
float TexLeft = 0.0;
float TexRight = 1.0;
float TexTop = 0.0;
float TexBottom = 1.0;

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

glsl FS_Warp {
#version 330 core
uniform sampler2D ScreenTexture;
uniform float TexLeft;
uniform float TexRight;
uniform float TexTop;
uniform float TexBottom;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  vec2 size = vec2(TexRight - TexLeft, TexBottom - TexTop);
  if (size.x <= 0.0 || size.y <= 0.0 || vTexCoord.x < TexLeft || vTexCoord.x > TexRight ||
      vTexCoord.y < TexTop || vTexCoord.y > TexBottom) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  fragColor = texture(ScreenTexture, (vTexCoord - vec2(TexLeft, TexTop)) / size);
}
}

technique Warp {
  pass P0 {
    VertexProgram = VS_Screen;
    FragmentProgram = FS_Warp;
  }
}
