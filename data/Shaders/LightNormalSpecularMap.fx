// Normal-mapped surfaces lit by one to six lights, with a specular map.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
texture BaseTexture : TEXTURE0;
texture NormalTexture : TEXTURE1;
float3 CameraPosition : CAMERAPOSITION;
float4 AmbientColor : AMBIENT = {0.25, 0.25, 0.25, 1.0};
float SpecPower = 1.0;
texture SpecularTexture : TEXTURE2;
float4 LightDirection_1 : LIGHTDIR0 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_1 : LIGHTCOLOR0 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_2 : LIGHTDIR1 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_2 : LIGHTCOLOR1 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_3 : LIGHTDIR2 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_3 : LIGHTCOLOR2 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_4 : LIGHTDIR3 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_4 : LIGHTCOLOR3 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_5 : LIGHTDIR4 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_5 : LIGHTCOLOR4 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_6 : LIGHTDIR5 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_6 : LIGHTCOLOR5 = {0.0, 0.0, 0.0, 1.0};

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

glsl FS_LitMap1 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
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
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
}
}

glsl FS_LitMap2 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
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
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
}
}

glsl FS_LitMap3 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
uniform vec4 LightDirection_3;
uniform vec4 LightColor_3;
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
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  AddLight(n, v, LightDirection_3, LightColor_3, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
}
}

glsl FS_LitMap4 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
uniform vec4 LightDirection_3;
uniform vec4 LightColor_3;
uniform vec4 LightDirection_4;
uniform vec4 LightColor_4;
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
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  AddLight(n, v, LightDirection_3, LightColor_3, diffuse, shine);
  AddLight(n, v, LightDirection_4, LightColor_4, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
}
}

glsl FS_LitMap5 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
uniform vec4 LightDirection_3;
uniform vec4 LightColor_3;
uniform vec4 LightDirection_4;
uniform vec4 LightColor_4;
uniform vec4 LightDirection_5;
uniform vec4 LightColor_5;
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
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  AddLight(n, v, LightDirection_3, LightColor_3, diffuse, shine);
  AddLight(n, v, LightDirection_4, LightColor_4, diffuse, shine);
  AddLight(n, v, LightDirection_5, LightColor_5, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
}
}

glsl FS_LitMap6 {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform sampler2D SpecularTexture;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
uniform vec4 LightDirection_3;
uniform vec4 LightColor_3;
uniform vec4 LightDirection_4;
uniform vec4 LightColor_4;
uniform vec4 LightDirection_5;
uniform vec4 LightColor_5;
uniform vec4 LightDirection_6;
uniform vec4 LightColor_6;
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
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  AddLight(n, v, LightDirection_3, LightColor_3, diffuse, shine);
  AddLight(n, v, LightDirection_4, LightColor_4, diffuse, shine);
  AddLight(n, v, LightDirection_5, LightColor_5, diffuse, shine);
  AddLight(n, v, LightDirection_6, LightColor_6, diffuse, shine);
  fragColor = vec4(base.rgb * diffuse + texture(SpecularTexture, vTexCoord).rgb * shine, base.a);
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

technique Light1 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap1;
  }
}

technique Light2 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap2;
  }
}

technique Light3 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap3;
  }
}

technique Light4 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap4;
  }
}

technique Light5 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap5;
  }
}

technique Light6 {
  pass P0 {
    VertexProgram = VS_Surface;
    FragmentProgram = FS_LitMap6;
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
