#pragma once
// Easing curves: each function takes the elapsed time t, the start value b, the total change c and
// the duration d, and gives the value at time t, from b at t = 0 to b + c at t = d. Times outside
// 0..d are not clamped; the curves extrapolate. A duration of 0 means the change is already done,
// so every curve then gives b + c instead of dividing by zero.

float EaseBackIn(float t, float b, float c, float d);
float EaseBackOut(float t, float b, float c, float d);
float EaseBackInOut(float t, float b, float c, float d);

float EaseBounceIn(float t, float b, float c, float d);
float EaseBounceOut(float t, float b, float c, float d);
float EaseBounceInOut(float t, float b, float c, float d);

// The circular curves have no value where the circle ends (|t/d| beyond 1 and the like); there
// they hold the value at the circle's edge rather than giving NaN.
float EaseCircIn(float t, float b, float c, float d);
float EaseCircOut(float t, float b, float c, float d);
float EaseCircInOut(float t, float b, float c, float d);

float EaseCubicIn(float t, float b, float c, float d);
float EaseCubicOut(float t, float b, float c, float d);
float EaseCubicInOut(float t, float b, float c, float d);

float EaseElasticIn(float t, float b, float c, float d);
float EaseElasticOut(float t, float b, float c, float d);
float EaseElasticInOut(float t, float b, float c, float d);

float EaseExpoIn(float t, float b, float c, float d);
float EaseExpoOut(float t, float b, float c, float d);
float EaseExpoInOut(float t, float b, float c, float d);

float EaseLinearNone(float t, float b, float c, float d);
float EaseLinearIn(float t, float b, float c, float d);
float EaseLinearOut(float t, float b, float c, float d);
float EaseLinearInOut(float t, float b, float c, float d);

float EaseQuadIn(float t, float b, float c, float d);
float EaseQuadOut(float t, float b, float c, float d);
float EaseQuadInOut(float t, float b, float c, float d);

float EaseQuartIn(float t, float b, float c, float d);
float EaseQuartOut(float t, float b, float c, float d);
float EaseQuartInOut(float t, float b, float c, float d);

float EaseQuintIn(float t, float b, float c, float d);
float EaseQuintOut(float t, float b, float c, float d);
float EaseQuintInOut(float t, float b, float c, float d);

float EaseSineIn(float t, float b, float c, float d);
float EaseSineOut(float t, float b, float c, float d);
float EaseSineInOut(float t, float b, float c, float d);

// The in-out curve of an ease mode as the game numbers them (1 back, 2 bounce, 3 circ, 4 cubic,
// 5 elastic, 6 expo, 7 linear, 8 quad, 9 quart, 10 quint, 11 sine); null for 0 (none) and for
// unknown modes.
using EaseEquation = float (*)(float t, float b, float c, float d);
EaseEquation EaseInOutOfMode(int mode);
