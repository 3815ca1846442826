// A small effect in the form the brush effects use.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float GlowStrength = 0.75f;
float3 LightDir : DIRECTION = {0.0, -1.0, 0.5};
bool UseFog = true;
int Steps = 4;
static float Hidden = 2.0;
texture DiffuseMap < string ResourceName = "default.png"; >;
sampler DiffuseSampler = sampler_state { Texture = <DiffuseMap>; MinFilter = Linear; };

struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };

VS_OUT VS(float4 p : POSITION, float2 uv : TEXCOORD0) {
  VS_OUT o;
  o.pos = mul(p, WorldViewProj);
  o.uv = uv;
  return o;
}

float4 PS(VS_OUT i) : COLOR { return tex2D(DiffuseSampler, i.uv) * GlowStrength; }

technique Glow {
  pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }
  pass P1 { PixelShader = compile ps_2_0 PS(); }
}

technique Plain < string Mode = "x;y"; > {
  pass Only { PixelShader = compile ps_2_0 PS(); }
}
