// Alpha-tested shadow receivers swaying in the wind.
// Written by tools/make_shaders.py: edit the generator, not this file.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 matWorld : WORLD;
float4x4 LightVPMatrix;
float4 WindDirection = {1.0, 0.0, 0.0, 0.0};
float Time : TIME = 0.0;
texture BaseTexture : TEXTURE0;
texture NormalTexture : TEXTURE1;
float3 CameraPosition : CAMERAPOSITION;
float4 AmbientColor : AMBIENT = {0.25, 0.25, 0.25, 1.0};
float SpecPower = 1.0;
float4 SpecularColor : SPECULAR = {1.0, 1.0, 1.0, 1.0};
texture DepthTexture : TEXTURE2;
texture ShadowTexture : TEXTURE3;
float2 ScreenSize : VIEWPORTSIZE = {800.0, 600.0};
float AlphaRef = 0.5;
float4 LightDirection_1 : LIGHTDIR0 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_1 : LIGHTCOLOR0 = {0.0, 0.0, 0.0, 1.0};
float4 LightDirection_2 : LIGHTDIR1 = {0.0, 0.0, 0.0, 0.0};
float4 LightColor_2 : LIGHTCOLOR1 = {0.0, 0.0, 0.0, 1.0};
float4 OutlineColor = {1.0, 0.8, 0.2, 1.0};

glsl VS_WindReceiver {
#version 330 core
uniform mat4 matWorldViewProj;
uniform mat4 matWorld;
uniform mat4 LightVPMatrix;
uniform vec4 WindDirection;
uniform float Time;
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inTangent;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vTexCoord;
out vec4 vLightPos;

void main() {
  // Higher vertices sway further; the phase runs along the ground so a field does not move as one.
  float sway = sin(Time + inPosition.x * 0.7 + inPosition.z * 0.3) * max(inPosition.y, 0.0) * 0.05;
  vec3 moved = inPosition + WindDirection.xyz * sway;
  vec4 world = matWorld * vec4(moved, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(matWorld) * inNormal;
  vTangent = mat3(matWorld) * inTangent.xyz;
  vTexCoord = inTexCoord;
  vLightPos = LightVPMatrix * world;
  gl_Position = matWorldViewProj * vec4(moved, 1.0);
}
}

glsl FS_AlphaShadow {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform vec4 SpecularColor;
uniform sampler2D DepthTexture;
uniform sampler2D ShadowTexture;
uniform vec2 ScreenSize;
uniform float AlphaRef;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
in vec4 vLightPos;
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

// 1 in light, 0.4 in shadow; outside the map everything is lit.
float HardShadow() {
  vec3 p = vLightPos.xyz / max(vLightPos.w, 1e-6);
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 1.0;
  float stored = texture(DepthTexture, uv).r;
  // The light's projection gives depth in [0, 1], as the depth pass stored it.
  return p.z - 0.002 > stored ? 0.4 : 1.0;
}

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  if (base.a < AlphaRef) discard;
  vec3 n = SurfaceNormal(vTexCoord);
  vec3 v = normalize(CameraPosition - vWorldPos);
  vec3 diffuse = vec3(0.0);
  vec3 shine = vec3(0.0);
  AddLight(n, v, LightDirection_1, LightColor_1, diffuse, shine);
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  float lit = HardShadow();
  fragColor = vec4(base.rgb * (AmbientColor.rgb + diffuse * lit) + SpecularColor.rgb * shine * lit,
                   base.a);
}
}

glsl FS_AlphaSoftShadow {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform vec4 SpecularColor;
uniform sampler2D DepthTexture;
uniform sampler2D ShadowTexture;
uniform vec2 ScreenSize;
uniform float AlphaRef;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
in vec4 vLightPos;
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

// 1 in light, 0.4 in shadow; outside the map everything is lit.
float HardShadow() {
  vec3 p = vLightPos.xyz / max(vLightPos.w, 1e-6);
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 1.0;
  float stored = texture(DepthTexture, uv).r;
  // The light's projection gives depth in [0, 1], as the depth pass stored it.
  return p.z - 0.002 > stored ? 0.4 : 1.0;
}

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  if (base.a < AlphaRef) discard;
  vec3 n = SurfaceNormal(vTexCoord);
  vec3 v = normalize(CameraPosition - vWorldPos);
  vec3 diffuse = vec3(0.0);
  vec3 shine = vec3(0.0);
  AddLight(n, v, LightDirection_1, LightColor_1, diffuse, shine);
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  float lit = texture(ShadowTexture, gl_FragCoord.xy / ScreenSize).r;
  fragColor = vec4(base.rgb * (AmbientColor.rgb + diffuse * lit) + SpecularColor.rgb * shine * lit,
                   base.a);
}
}

glsl FS_AlphaShadowMap {
#version 330 core
uniform sampler2D BaseTexture;
uniform sampler2D NormalTexture;
uniform vec3 CameraPosition;
uniform vec4 AmbientColor;
uniform float SpecPower;
uniform vec4 SpecularColor;
uniform sampler2D DepthTexture;
uniform sampler2D ShadowTexture;
uniform vec2 ScreenSize;
uniform float AlphaRef;
uniform vec4 LightDirection_1;
uniform vec4 LightColor_1;
uniform vec4 LightDirection_2;
uniform vec4 LightColor_2;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
in vec4 vLightPos;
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

// 1 in light, 0.4 in shadow; outside the map everything is lit.
float HardShadow() {
  vec3 p = vLightPos.xyz / max(vLightPos.w, 1e-6);
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 1.0;
  float stored = texture(DepthTexture, uv).r;
  // The light's projection gives depth in [0, 1], as the depth pass stored it.
  return p.z - 0.002 > stored ? 0.4 : 1.0;
}

void main() {
  if (texture(BaseTexture, vTexCoord).a < AlphaRef) discard;
  fragColor = vec4(vec3(HardShadow()), 1.0);
}
}

glsl FS_Outline {
#version 330 core
uniform vec4 OutlineColor;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  fragColor = OutlineColor;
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

technique Shadow {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_AlphaShadow;
  }
}

technique SoftShadow {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_AlphaSoftShadow;
  }
}

technique ShadowMap {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_AlphaShadowMap;
  }
}

technique Outline {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_Outline;
  }
}

technique GlowPass {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_Glow;
  }
}

technique NoGlowPass {
  pass P0 {
    VertexProgram = VS_WindReceiver;
    FragmentProgram = FS_NoGlow;
  }
}
