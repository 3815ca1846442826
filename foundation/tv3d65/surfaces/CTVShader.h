#pragma once
// A shader effect: compiled from an effect file or text, with techniques, passes and named
// parameters. The stand-in keeps the effect as a parameter set: values set by name read back by
// name, and the current technique is remembered; nothing is executed.
//
// Parameters are also addressed by their 0-based position among the effect's declared parameters
// (GetEffectParamByName answers it, -1 for an unknown name). A value set under a name the effect
// does not declare is kept and reads back, but is not counted among the parameters. The array
// setters use `count` elements, never more than the array holds.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVShader : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVShader"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVShader> create();
  // 1 for a readable effect with at least one technique, else 0 (see GetLastError).
  int CreateFromEffectFile(const std::string& path);
  int CreateFromEffectString(const std::string& source);
  int SetEffectParamMatrix(const std::string& name, const cTV_3DMATRIX& value);
  int SetEffectParamVector(const std::string& name, const cTV_4DVECTOR& value);
  int SetEffectParamBoolean(const std::string& name, int value);
  int SetEffectParamFloat(const std::string& name, float value);
  int SetEffectParamTexture(const std::string& name, int texture);
  int GetEffectParameterCount();
  std::string GetLastError();
  int GetIndex();
  int SetIndex(int index);
  int SetTechniqueByID(int technique);
  int GetTechniqueCount();
  // 1 when the effect has the technique (it becomes current), else 0.
  int SetTechnique(const std::string& name);
  std::string GetTechniqueName(int technique);
  // Passes of the current technique.
  int GetPassCount();
  int SetHalfPrecisionMode(int enable);
  int GetEffectParamBoolean(const std::string& name);
  float GetEffectParamFloat(const std::string& name);
  cTV_3DMATRIX GetEffectParamMatrix(const std::string& name);
  cTV_4DVECTOR GetEffectParamVector(const std::string& name);
  int GetEffectParamByName(const std::string& name);
  std::string GetEffectParamNameBySemantic(const std::string& semantic);
  int GetEffectParamBySemantic(const std::string& semantic);
  // The type of the parameter at that position (0 void, 1 bool, 2 int, 3 float, 4 string,
  // 5 texture, 10 sampler).
  int GetEffectParamType(int param);
  std::string GetEffectParamString(const std::string& name);
  int SetPassEnable(int pass, int enable);
  int GetEffectParamTexture(const std::string& name);
  int SetTimePeriod(float period);
  std::string GetEffectParamName(int param);
  int SetEffectParamVector2(const std::string& name, const cTV_2DVECTOR& value);
  int SetEffectParamVector3(const std::string& name, const cTV_3DVECTOR& value);
  int SetEffectParamVector4(const std::string& name, const cTV_4DVECTOR& value);
  int SetEffectParamColor(const std::string& name, const cTV_COLOR& value);
  int GetEffectParamInteger(const std::string& name);
  int SetEffectParamInteger(const std::string& name, int value);
  int Destroy();
  int SetEffectParamVectorArray4(const std::string& name, std::span<const cTV_4DVECTOR> values,
                                 int count);
  int SetEffectParamMatrixArray(const std::string& name, std::span<const cTV_3DMATRIX> values,
                                int count);
  int SetEffectParamFloatArray(const std::string& name, std::span<const float> values, int count);
  int SetEffectParamVectorArray2(const std::string& name, std::span<const cTV_2DVECTOR> values,
                                 int count);
  int SetEffectParamVectorArray3(const std::string& name, std::span<const cTV_3DVECTOR> values,
                                 int count);
  // The stand-in keeps no compiled code: the effect's source text.
  std::string GetDisassembledEffect(int flags);
  int RemoveDefines();
  int AddDefine(const std::string& name, const std::string& value);
  std::string GetName();
  // A precompiled effect is read like an effect file.
  int LoadPrecompiledShader(const std::string& path);
  int SetTimeScale(float scale);
};
