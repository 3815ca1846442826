// Animated water with its own colours.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
texture BaseTexture : TEXTURE0;
texture NormalTexture : TEXTURE1;
float3 CameraPosition : CAMERAPOSITION;
float Time : TIME = 0.0;
float waveMovementSpeed = 0.0;
float3 waterDarkColor = {0.08, 0.3, 0.4};
float3 waterLightColor = {0.21, 0.45, 0.6};
float2 waveSize = {1.0, 1.0};
float2 sparkleSize = {1.0, 1.0};
float3 lightDir = {0.0, -1.0, 0.0};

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

glsl FS_Water {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform float Time;
uniform float waveMovementSpeed;
uniform vec3 waterDarkColor;
uniform vec3 waterLightColor;
uniform vec2 waveSize;
uniform vec2 sparkleSize;
uniform vec3 lightDir;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  float t = Time * waveMovementSpeed * 0.01;
  vec3 wave1 = texture(NormalTexture, vTexCoord * waveSize + vec2(t, t * 0.6)).xyz * 2.0 - 1.0;
  vec3 wave2 = texture(NormalTexture, vTexCoord * sparkleSize - vec2(t * 0.8, t * 0.3)).xyz * 2.0 - 1.0;
  vec3 n = normalize(vec3(0.0, 1.0, 0.0) + vec3(wave1.x + wave2.x, 0.0, wave1.y + wave2.y) * 0.5);
  vec3 v = normalize(CameraPosition - vWorldPos);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  vec3 colour = mix(waterLightColor, waterDarkColor, facing);
  vec3 l = length(lightDir) > 0.0 ? normalize(-lightDir) : vec3(0.0, 1.0, 0.0);
  float sparkle = pow(max(dot(reflect(-l, n), v), 0.0), 64.0);
  vec4 base = texture(BaseTexture, vTexCoord);
  fragColor = vec4(colour * mix(vec3(1.0), base.rgb, 0.25) + vec3(sparkle), 1.0);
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

technique TSM2 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Water;
  }
}

technique NOGLOW {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_NoGlow;
  }
}
