#!/usr/bin/env python3
"""Writes the game's effect files into data/Shaders/.

Each file holds its parameters (type, semantic, initial value), its GLSL 330 programs in
`glsl NAME { ... }` blocks, and its techniques, whose passes name a vertex and a fragment program.
The 3D engine reads the parameters and techniques; a renderer that compiles GLSL takes each pass's
two programs. Run from the repository root:
    python3 tools/make_shaders.py data
When glslangValidator is installed, every program is checked and a program that does not compile
stops the run.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# ---- Parameters: name -> (effect type, semantic or None, initial value or None) ----
PARAMS = {
    "matWorldViewProj": ("float4x4", "WORLDVIEWPROJECTION", None),
    "matWorld": ("float4x4", "WORLD", None),
    "CameraPosition": ("float3", "CAMERAPOSITION", None),
    "Time": ("float", "TIME", "0.0"),
    "ScreenSize": ("float2", "VIEWPORTSIZE", "{800.0, 600.0}"),
    "AmbientColor": ("float4", "AMBIENT", "{0.25, 0.25, 0.25, 1.0}"),
    "MaterialDiffuse": ("float4", "DIFFUSE", "{1.0, 1.0, 1.0, 1.0}"),
    "SpecularColor": ("float4", "SPECULAR", "{1.0, 1.0, 1.0, 1.0}"),
    "SpecPower": ("float", None, "1.0"),
    "AlphaRef": ("float", None, "0.5"),
    "BaseTexture": ("texture", "TEXTURE0", None),
    "NormalTexture": ("texture", "TEXTURE1", None),
    "SpecularTexture": ("texture", "TEXTURE2", None),
    "LightMapTexture": ("texture", "TEXTURE1", None),
    "DepthTexture": ("texture", "TEXTURE2", None),
    "ShadowTexture": ("texture", "TEXTURE3", None),
    "SourceTexture": ("texture", "TEXTURE0", None),
    "ScreenTexture": ("texture", "TEXTURE0", None),
    "Tex3D": ("texture3D", None, None),
    "OutlineColor": ("float4", None, "{1.0, 0.8, 0.2, 1.0}"),
    "LightVPMatrix": ("float4x4", None, None),
    "FarPlane": ("float", None, "100.0"),
    "WindDirection": ("float4", None, "{1.0, 0.0, 0.0, 0.0}"),
    "TexelSize": ("float2", None, "{0.0009765625, 0.0009765625}"),
    "TexLeft": ("float", None, "0.0"),
    "TexRight": ("float", None, "1.0"),
    "TexTop": ("float", None, "0.0"),
    "TexBottom": ("float", None, "1.0"),
    "dirLightDir": ("float4", None, "{0.0, 0.0, 0.0, 0.0}"),
    "dirLightColor": ("float4", None, "{0.0, 0.0, 0.0, 1.0}"),
    "lightPos": ("float4", None, "{10.0, 10.0, 0.0, 0.0}"),
    "ColorFactor": ("float", None, "0.5"),
    "ColorAdd": ("float", None, "0.5"),
    "U": ("float", None, "1.0"),
    "V": ("float", None, "1.0"),
    "FurHeight": ("float", None, "0.03"),
    "LightPosition": ("float4", None, "{0.0, 50.0, -100.0, 1.0}"),
    "LightColor": ("float4", None, "{1.0, 1.0, 1.0, 1.0}"),
    "LightRange": ("float", None, "125.0"),
    "parallax": ("float", None, "0.15"),
    "waving": ("float", None, "2.0"),
    "tiling": ("float", None, "3.0"),
    "lightDir": ("float4", None, "{0.0, -1.0, 0.0, 0.0}"),
    "PulseRate": ("float", None, "2.0"),
    "HalfPulseRate": ("float", None, "1.0"),
    "Heightvec": ("float", None, "0.0"),
    "BiasHeight": ("float", None, "0.0"),
    "waveMovementSpeed": ("float", None, "0.0"),
    "waterDarkColor": ("float3", None, "{0.08, 0.3, 0.4}"),
    "waterLightColor": ("float3", None, "{0.21, 0.45, 0.6}"),
    "waveSize": ("float2", None, "{1.0, 1.0}"),
    "sparkleSize": ("float2", None, "{1.0, 1.0}"),
}
for k in range(1, 7):
    PARAMS["LightDirection_%d" % k] = ("float4", "LIGHTDIR%d" % (k - 1), "{0.0, 0.0, 0.0, 0.0}")
    PARAMS["LightColor_%d" % k] = ("float4", "LIGHTCOLOR%d" % (k - 1), "{0.0, 0.0, 0.0, 1.0}")
for k in (1, 2):
    PARAMS["LightDir%d" % k] = ("float4", None, "{0.0, 0.0, 0.0, 0.0}")
    PARAMS["LightColor%d" % k] = ("float4", None, "{0.0, 0.0, 0.0, 1.0}")

GLSL_TYPES = {"float": "float", "float2": "vec2", "float3": "vec3", "float4": "vec4",
              "float4x4": "mat4", "texture": "sampler2D", "texture3D": "sampler3D"}

# ---- Programs: name -> (stage, uniforms, body) ----
ATTRIBUTES = """layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inTangent;
"""
SURFACE_OUT = """out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vTexCoord;
"""
SURFACE_IN = SURFACE_OUT.replace("out ", "in ")

PROGRAMS = {}


def program(name, stage, uniforms, body):
    PROGRAMS[name] = (stage, uniforms, body)


program("VS_Surface", "vert", ["matWorldViewProj", "matWorld"], ATTRIBUTES + SURFACE_OUT + """
void main() {
  vec4 world = matWorld * vec4(inPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(matWorld) * inNormal;
  vTangent = mat3(matWorld) * inTangent.xyz;
  vTexCoord = inTexCoord;
  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);
}
""")

program("VS_Receiver", "vert", ["matWorldViewProj", "matWorld", "LightVPMatrix"],
        ATTRIBUTES + SURFACE_OUT + """out vec4 vLightPos;

void main() {
  vec4 world = matWorld * vec4(inPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(matWorld) * inNormal;
  vTangent = mat3(matWorld) * inTangent.xyz;
  vTexCoord = inTexCoord;
  vLightPos = LightVPMatrix * world;
  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);
}
""")

program("VS_WindReceiver", "vert",
        ["matWorldViewProj", "matWorld", "LightVPMatrix", "WindDirection", "Time"],
        ATTRIBUTES + SURFACE_OUT + """out vec4 vLightPos;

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
""")

program("VS_Grass", "vert", ["matWorldViewProj", "matWorld", "WindDirection", "Time"],
        ATTRIBUTES + SURFACE_OUT + """
void main() {
  float sway = sin(Time + inPosition.x * 0.7 + inPosition.z * 0.3) * max(inPosition.y, 0.0) * 0.1;
  vec3 moved = inPosition + WindDirection.xyz * sway;
  vec4 world = matWorld * vec4(moved, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(matWorld) * inNormal;
  vTangent = mat3(matWorld) * inTangent.xyz;
  vTexCoord = inTexCoord;
  gl_Position = matWorldViewProj * vec4(moved, 1.0);
}
""")

program("VS_Depth", "vert", ["matWorldViewProj"], """layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 vTexCoord;

void main() {
  vTexCoord = inTexCoord;
  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);
}
""")

program("VS_Screen", "vert", [], """layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 vTexCoord;

void main() {
  // Screen quads arrive in 0..1 coordinates, top left first.
  vTexCoord = inTexCoord;
  gl_Position = vec4(inPosition.x * 2.0 - 1.0, 1.0 - inPosition.y * 2.0, 0.0, 1.0);
}
""")

LIGHTING = """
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
"""


def lit_fragment(name, lights, specular_map=False, alpha_test=False, light_names=None):
    uniforms = ["BaseTexture", "NormalTexture", "CameraPosition", "AmbientColor", "SpecPower"]
    uniforms.append("SpecularTexture" if specular_map else "SpecularColor")
    if alpha_test:
        uniforms.append("AlphaRef")
    pairs = light_names or [("LightDirection_%d" % k, "LightColor_%d" % k)
                            for k in range(1, lights + 1)]
    for d, c in pairs:
        uniforms += [d, c]
    adds = "".join("  AddLight(n, v, %s, %s, diffuse, shine);\n" % p for p in pairs)
    spec = ("texture(SpecularTexture, vTexCoord).rgb" if specular_map else "SpecularColor.rgb")
    discard = "  if (base.a < AlphaRef) discard;\n" if alpha_test else ""
    program(name, "frag", uniforms, SURFACE_IN + "out vec4 fragColor;\n" + LIGHTING + """
void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
""" + discard + """  vec3 n = SurfaceNormal(vTexCoord);
  vec3 v = normalize(CameraPosition - vWorldPos);
  vec3 diffuse = AmbientColor.rgb;
  vec3 shine = vec3(0.0);
""" + adds + """  fragColor = vec4(base.rgb * diffuse + """ + spec + """ * shine, base.a);
}
""")


for k in range(1, 7):
    lit_fragment("FS_Lit%d" % k, k)
    lit_fragment("FS_LitMap%d" % k, k, specular_map=True)
lit_fragment("FS_Ambient", 0)
lit_fragment("FS_ActorLit", 2, light_names=[("LightDir1", "LightColor1"),
                                            ("LightDir2", "LightColor2")])
lit_fragment("FS_Basic", 1, light_names=[("dirLightDir", "dirLightColor")])
lit_fragment("FS_AlphaMask", 1, alpha_test=True)

# Receivers: two dynamic lights and the shadow map.
RECEIVER_UNIFORMS = ["BaseTexture", "NormalTexture", "CameraPosition", "AmbientColor", "SpecPower",
                     "SpecularColor", "DepthTexture", "ShadowTexture", "ScreenSize", "AlphaRef",
                     "LightDirection_1", "LightColor_1", "LightDirection_2", "LightColor_2"]
SHADOW = """in vec4 vLightPos;
out vec4 fragColor;
""" + LIGHTING + """
// 1 in light, 0.4 in shadow; outside the map everything is lit.
float HardShadow() {
  vec3 p = vLightPos.xyz / max(vLightPos.w, 1e-6);
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 1.0;
  float stored = texture(DepthTexture, uv).r;
  // The light's projection gives depth in [0, 1], as the depth pass stored it.
  return p.z - 0.002 > stored ? 0.4 : 1.0;
}
"""


def receiver(name, alpha_test, how):
    discard = "  if (base.a < AlphaRef) discard;\n" if alpha_test else ""
    shadow = {"hard": "HardShadow()",
              "soft": "texture(ShadowTexture, gl_FragCoord.xy / ScreenSize).r"}[how]
    program(name, "frag", RECEIVER_UNIFORMS, SURFACE_IN + SHADOW + """
void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
""" + discard + """  vec3 n = SurfaceNormal(vTexCoord);
  vec3 v = normalize(CameraPosition - vWorldPos);
  vec3 diffuse = vec3(0.0);
  vec3 shine = vec3(0.0);
  AddLight(n, v, LightDirection_1, LightColor_1, diffuse, shine);
  AddLight(n, v, LightDirection_2, LightColor_2, diffuse, shine);
  float lit = """ + shadow + """;
  fragColor = vec4(base.rgb * (AmbientColor.rgb + diffuse * lit) + SpecularColor.rgb * shine * lit,
                   base.a);
}
""")


for alpha, prefix in ((False, "FS_"), (True, "FS_Alpha")):
    receiver(prefix + "Shadow", alpha, "hard")
    receiver(prefix + "SoftShadow", alpha, "soft")
    discard = "  if (texture(BaseTexture, vTexCoord).a < AlphaRef) discard;\n" if alpha else ""
    program(prefix + "ShadowMap", "frag", RECEIVER_UNIFORMS, SURFACE_IN + SHADOW + """
void main() {
""" + discard + """  fragColor = vec4(vec3(HardShadow()), 1.0);
}
""")

for alpha, name in ((False, "FS_Depth"), (True, "FS_DepthAlpha")):
    uniforms = ["FarPlane"] + (["BaseTexture", "AlphaRef"] if alpha else [])
    discard = "  if (texture(BaseTexture, vTexCoord).a < AlphaRef) discard;\n" if alpha else ""
    program(name, "frag", uniforms, """in vec2 vTexCoord;
out vec4 fragColor;

void main() {
""" + discard + """  // A small bias, a fixed share of the light's depth range, keeps surfaces off their own shadow.
  fragColor = vec4(vec3(gl_FragCoord.z + 0.5 / max(FarPlane, 1.0)), 1.0);
}
""")

program("FS_Glow", "frag", ["BaseTexture"], SURFACE_IN + """out vec4 fragColor;

void main() {
  fragColor = vec4(texture(BaseTexture, vTexCoord).rgb, 1.0);
}
""")

program("FS_NoGlow", "frag", [], SURFACE_IN + """out vec4 fragColor;

void main() {
  // Hides the glow of what lies behind.
  fragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
""")

program("FS_Outline", "frag", ["OutlineColor"], SURFACE_IN + """out vec4 fragColor;

void main() {
  fragColor = OutlineColor;
}
""")

for scale in (2, 4):
    program("FS_Mod%dx" % scale, "frag", ["BaseTexture", "LightMapTexture"], SURFACE_IN + """
out vec4 fragColor;

void main() {
  vec4 base = texture(BaseTexture, vTexCoord);
  vec3 light = texture(LightMapTexture, vTexCoord).rgb;
  fragColor = vec4(clamp(base.rgb * light * %d.0, 0.0, 1.0), base.a);
}
""" % scale)

WATER_UNIFORMS = ["BaseTexture", "NormalTexture", "CameraPosition", "Time", "waveMovementSpeed",
                  "waterDarkColor", "waterLightColor", "waveSize", "sparkleSize", "lightDir@float3"]
program("FS_Water", "frag", WATER_UNIFORMS, SURFACE_IN + """out vec4 fragColor;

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
""")

program("FS_Blur5", "frag", ["SourceTexture", "DepthTexture", "TexelSize"], """in vec2 vTexCoord;
uniform vec2 BlurDirection;
out vec4 fragColor;

void main() {
  const float weights[3] = float[3](0.4, 0.2, 0.1);
  vec2 step = TexelSize * BlurDirection;
  vec4 sum = texture(SourceTexture, vTexCoord) * weights[0];
  for (int i = 1; i < 3; ++i) {
    sum += texture(SourceTexture, vTexCoord + step * float(i)) * weights[i];
    sum += texture(SourceTexture, vTexCoord - step * float(i)) * weights[i];
  }
  fragColor = sum;
}
""")

program("FS_Blur9", "frag", ["SourceTexture", "DepthTexture", "TexelSize"], """in vec2 vTexCoord;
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
""")
PARAMS["BlurDirection"] = ("float2", None, "{1.0, 0.0}")

program("FS_Warp", "frag", ["ScreenTexture", "TexLeft", "TexRight", "TexTop", "TexBottom"],
        """in vec2 vTexCoord;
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
""")

# ---- Files: name -> (description, [(technique, [(vertex, fragment), ...])], extra parameters) ----
LIT = "VS_Surface"


def glow_set(normal):
    # The normal techniques come first: the first technique is the one a new shader draws with.
    return normal + [("GlowPass", [(LIT, "FS_Glow")]), ("NoGlowPass", [(LIT, "FS_NoGlow")])]


def lights(fragment_prefix):
    return [("Light%d" % k, [(LIT, "%s%d" % (fragment_prefix, k))]) for k in range(1, 7)]


def one(technique, fragment="FS_Lit1", vertex=LIT):
    return [(technique, [(vertex, fragment)])]


RECEIVING = [("Shadow", [("VS_Receiver", "FS_Shadow")]),
             ("SoftShadow", [("VS_Receiver", "FS_SoftShadow")]),
             ("ShadowMap", [("VS_Receiver", "FS_ShadowMap")]),
             ("Outline", [("VS_Receiver", "FS_Outline")]),
             ("GlowPass", [("VS_Receiver", "FS_Glow")]),
             ("NoGlowPass", [("VS_Receiver", "FS_NoGlow")])]
ALPHA_RECEIVING = [(t, [(v, f.replace("FS_", "FS_Alpha") if "Shadow" in f else f)
                        for v, f in passes]) for t, passes in RECEIVING]
WIND_RECEIVING = [(t, [("VS_WindReceiver", f) for _, f in passes]) for t, passes in ALPHA_RECEIVING]
DEPTH = [("Depth", [("VS_Depth", "FS_Depth")]), ("Shadow", [("VS_Depth", "FS_Depth")])]
ALPHA_DEPTH = [("Depth", [("VS_Depth", "FS_DepthAlpha")]),
               ("Shadow", [("VS_Depth", "FS_DepthAlpha")])]
BLUR = {5: [("Horiz", [("VS_Screen", "FS_Blur5")]), ("Vert", [("VS_Screen", "FS_Blur5")])],
        9: [("Horiz", [("VS_Screen", "FS_Blur9")]), ("Vert", [("VS_Screen", "FS_Blur9")])]}
FOUR_STYLES = [(t, [(LIT, "FS_Lit1")]) for t in ("UnTextured", "Textured", "UntexturedPS",
                                                  "TexturedPS")]
WATER_PARAMS = ["waveMovementSpeed", "waterDarkColor", "waterLightColor", "waveSize",
                "sparkleSize", "lightDir"]

FILES = {
    "LightNormalSpecularColor.fx": ("Normal-mapped surfaces lit by one to six lights, with a "
                                    "specular colour.", glow_set(lights("FS_Lit")), []),
    "LightNormalSpecularMap.fx": ("Normal-mapped surfaces lit by one to six lights, with a "
                                  "specular map.", glow_set(lights("FS_LitMap")), []),
    "ComplexLighting.fx": ("Normal-mapped surfaces; the technique picks ambient only or one to six "
                           "lights.", one("Ambient", "FS_Ambient") + lights("FS_Lit"), []),
    "ActorNormalSpecularColor.fx": ("Actors lit by the two dynamic lights.",
                                    one("Light1", "FS_ActorLit") + one("ActorNormal", "FS_ActorLit")
                                    + glow_set(one("Outline", "FS_Outline")), []),
    "MeshNormalSpecularColor.fx": ("Meshes lit by the two dynamic lights.",
                                   one("Light1", "FS_Lit2") + glow_set(one("Outline",
                                                                           "FS_Outline")), []),
    "BasicMaterial2.fx": ("Meshes lit by dynamic light one.", glow_set(one("Basic", "FS_Basic")),
                          []),
    "BasicActorMaterial.fx": ("Actors lit by one light.", one("Basic", "FS_Lit1"), []),
    "NormalMap3.fx": ("Normal mapping, one light.", glow_set(one("Light1")), []),
    "SimpleNormalMap.fx": ("Normal mapping, one light.", one("NormalMap"), []),
    "ParallaxMap.fx": ("Parallax mapping (lit as normal mapping).", one("ParallaxMap"), []),
    "ParallaxMap2.fx": ("Parallax mapping with a light-count technique (lit as normal mapping).",
                        one("Ambient", "FS_Ambient") + lights("FS_Lit"),
                        ["Heightvec", "BiasHeight"]),
    "ShadowMapping.fx": ("Shadow casters of meshes into the shadow map.", DEPTH, []),
    "ShadowMappingActor.fx": ("Shadow casters of actors into the shadow map.", DEPTH, []),
    "ShadowMappingDepthAlpha.fx": ("Alpha-tested shadow casters into the shadow map.", ALPHA_DEPTH,
                                   []),
    "EnvironmentNoLightmap.fx": ("Surfaces that receive the dynamic shadows, lit by the two "
                                 "dynamic lights.", RECEIVING, []),
    "AlphaTestedEnvironmentNoLightmap.fx": ("Alpha-tested shadow receivers.", ALPHA_RECEIVING, []),
    "AlphaTestedMovingEnvironmentNoLightmap.fx": ("Alpha-tested shadow receivers swaying in the "
                                                  "wind.", WIND_RECEIVING, []),
    "Cartoon.fx": ("Cartoon shading (lit as one light).", one("Cartoon"), ["lightPos"]),
    "ModMulti.fx": ("Base texture modulated by a light map, doubled or quadrupled.",
                    one("Mod2x", "FS_Mod2x") + one("Mod4x", "FS_Mod4x"), []),
    "metal1.fx": ("Metal (lit as one light).", [(t, [(LIT, "FS_Lit1")]) for t in
                                                ("UntexturedVS", "TexturedVS", "UntexturedPS",
                                                 "TexturedPS")], []),
    "hologram.fx": ("Hologram (lit as one light).", one("Hologram"), []),
    "Glass1.fx": ("Glass (lit as one light).", one("Glass"), ["ColorFactor", "ColorAdd"]),
    "Fur1.fx": ("Fur shells (lit as one light).", one("Fur"),
                ["U", "V", "FurHeight", "LightPosition", "LightColor", "LightRange"]),
    "FurParallax3D.fx": ("Parallax fur over a volume texture (lit as one light).", one("Fur"),
                         ["Tex3D", "parallax", "waving", "tiling", "lightDir"]),
    "Durer.fx": ("Engraving style (lit as one light).", one("Durer"), []),
    "Velvety.fx": ("Velvet (lit as one light).", glow_set(FOUR_STYLES), []),
    "VelvetyPulse.fx": ("Pulsing velvet (lit as one light).", FOUR_STYLES,
                        ["PulseRate", "HalfPulseRate"]),
    "TextureBlending.fx": ("Texture blending (lit as one light).", one("TextureBlending"), []),
    "SoftLight.fx": ("Soft light (lit as one light).", one("SoftLight"), []),
    "Grass.fx": ("Grass swaying in the wind.", glow_set(one("Grass", "FS_AlphaMask", "VS_Grass")),
                 []),
    "AddFX.fx": ("Additive effects.", glow_set(one("AddFX", "FS_Glow")), []),
    "AlphaMask.fx": ("Alpha-masked surfaces.", glow_set(one("AlphaMask", "FS_AlphaMask")), []),
    "PersonalShield.fx": ("The personal shield (lit as one light).", one("Shield"), []),
    "EventHorizon.fx": ("Animated water with its own colours.",
                        one("TSM2", "FS_Water") + one("NOGLOW", "FS_NoGlow"), WATER_PARAMS),
    "NonReflectiveWaterShader.fx": ("Animated water without reflections.",
                                    one("Water", "FS_Water"), WATER_PARAMS),
    "blur4.fx": ("The soft blur of the shadow texture.", BLUR[5], ["BlurDirection"]),
    "blur5.fx": ("The softest blur of the shadow texture.", BLUR[9], ["BlurDirection"]),
    "PostProcess/Warp.fx": ("The screen warp: the frame slides in between the four edges.",
                            one("Warp", "FS_Warp", "VS_Screen"), []),
}


def param(spec):
    """A uniform of a program: "name", or "name@type" where one file's parameter of that name has
    a type of its own (the water's light direction is a 3D vector, the fur's a 4D one)."""
    name, _, kind = spec.partition("@")
    declared, semantic, initial = PARAMS[name]
    if kind and kind != declared:
        initial = "{0.0, -1.0, 0.0}" if kind == "float3" else None
    return name, kind or declared, semantic, initial


def glsl_uniforms(uniforms):
    lines = []
    for u in uniforms:
        name, kind, _, _ = param(u)
        lines.append("uniform %s %s;" % (GLSL_TYPES[kind], name))
    return "\n".join(lines) + ("\n" if lines else "")


def program_source(name):
    stage, uniforms, body = PROGRAMS[name]
    return "#version 330 core\n" + glsl_uniforms(uniforms) + body


def parameter_line(spec):
    name, kind, semantic, initial = param(spec)
    line = "%s %s" % (kind, name)
    if semantic:
        line += " : " + semantic
    if initial:
        line += " = " + initial
    return line + ";"


def effect_text(file, description, techniques, extra):
    used = []
    for _, passes in techniques:
        for vertex, fragment in passes:
            for p in (vertex, fragment):
                if p not in used:
                    used.append(p)
    params = []
    for p in used:
        for u in PROGRAMS[p][1]:
            if u not in params:
                params.append(u)
    names = [param(p)[0] for p in params]
    for u in extra:
        if u not in names:
            params.append(u)
    out = ["// %s" % description,
           "// Written by tools/make_shaders.py: edit the generator, not this file.", ""]
    out += [parameter_line(p) for p in params]
    for p in used:
        out += ["", "glsl %s {" % p, program_source(p).rstrip("\n"), "}"]
    for technique, passes in techniques:
        out += ["", "technique %s {" % technique]
        for k, (vertex, fragment) in enumerate(passes):
            out += ["  pass P%d {" % k, "    VertexProgram = %s;" % vertex,
                    "    FragmentProgram = %s;" % fragment, "  }"]
        out.append("}")
    return "\n".join(out) + "\n"


def check_programs():
    validator = shutil.which("glslangValidator")
    if not validator:
        return
    with tempfile.TemporaryDirectory() as folder:
        for name in PROGRAMS:
            stage = PROGRAMS[name][0]
            path = os.path.join(folder, name + "." + stage)
            with open(path, "w") as f:
                f.write(program_source(name))
            result = subprocess.run([validator, path], capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit("%s does not compile:\n%s" % (name, result.stdout + result.stderr))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    check_programs()
    for file, (description, techniques, extra) in FILES.items():
        path = os.path.join(sys.argv[1], "Shaders", file)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write(effect_text(file, description, techniques, extra))


if __name__ == "__main__":
    main()
