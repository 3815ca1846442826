// Parallax mapping (lit as normal mapping).
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
texture BaseTexture : TEXTURE0;
texture NormalTexture : TEXTURE1;
float3 CameraPosition : CAMERAPOSITION;
float4 AmbientColor : AMBIENT = {0.25, 0.25, 0.25, 1.0};
float SpecPower = 1.0;
float4 SpecularColor : SPECULAR = {1.0, 1.0, 1.0, 1.0};
float4 LightDirection_1 : LIGHTDIR0 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_1 : LIGHTCOLOR0 = {0.0, 0.0, 0.0, 1.0};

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

glsl FS_Lit1 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform vec4 SpecularColor;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
out vec4 fragColor;

vec3 SurfaceNormal(vec2 uv) {
  vec3 n = normalize(vNormal);
  vec3 t = vTangent - n * dot(n, vTangent);
  if (dot(t, t) < 1e-8) return n;
  t = normalize(t);
  vec3 b = cross(n, t);
  vec3 m = texture(NormalTexture, uv).xyz * 2.0 - 1.0;
  if (dot(m, m) < 1e-8) return n;
  return normalize(t * m.x + b * m.y + n * m.z);
}

// Adds one directional light; a light without a direction adds nothing.
void AddLight(vec3 n, vec3 v, vec4 direction, vec4 colour, inout vec3 diffuse, inout vec3 shine) {
  vec3 l = -direction.xyz;
  if (dot(l, l) < 1e-8) return;
  l = normalize(l);
  float d = max(dot(n, l), 0.0);
  diffuse += colour.rgb * d;
  if (d > 0.0) shine += colour.rgb * pow(max(dot(n, normalize(l + v)), 0.0), max(SpecPower, 1.0));
}

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  vec3 n = SurfaceNormal(vTexCoord);
  vec3 v = normalize(CameraPosition - vWorldPos);
  vec3 diffuse = AmbientColor.rgb;
  vec3 shine = vec3(0.0);
  AddLight(n, v, LightDirection_1, LightColor_1, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + SpecularColor.rgb * shine, base.a);
}
}

technique ParallaxMap {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_Lit1;
  }
}
