/*
 * Holds the GLSL text of the programs for meshes and quads. The lit pair shades per pixel and can
 * dissolve, while the flat pair does the same lighting per vertex. One quad vertex shader feeds
 * two fragment shaders: the full one takes its colour from a uniform, the plain one from the
 * vertices. Attribute locations and uniform names here must match those the renderer sets up.
 */
#include "platform/frontend/ShaderSources.h"

namespace platform {

// Passes on the untransformed position, so the dissolve pattern sticks to the object as it moves
// or turns.
const char* const ShaderSources::kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vLocal;
void main() {
  vLocal = aPosition;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The two noise weights add up to 1, so n lies between 0 and 1 and stretching by 2.6 then clamping
// reaches both ends of the threshold range. At a cut-off of 0.26, points with n of 0.6 or more
// vanish, and the rim fades in over the last 0.15 of threshold before that edge. Back faces flip
// their normal, as the inside shows through the holes. Emission is added after the light, so
// shadowed sides glow as strongly.
const char* const ShaderSources::kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform float uCutOff;
uniform vec3 uLightDirection;  // towards the light
uniform float uAmbient;  // 1: unlit
uniform vec3 uEmission;
out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ValueNoise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i + vec3(0, 0, 0)), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
  float rim = 0.0;
  if (uCutOff < 1.0) {
    float n = 0.65 * ValueNoise(vLocal * 4.0) + 0.35 * ValueNoise(vLocal * 9.0 + vec3(17.0));
    float threshold = clamp((n - 0.5) * 2.6, -1.0, 1.0);
    if (threshold >= uCutOff) discard;
    rim = smoothstep(uCutOff - 0.15, uCutOff, threshold);
  }
  vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float diffuse = max(dot(normal, uLightDirection), 0.0);
  vec3 rgb = uColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse);
  rgb = mix(rgb + uEmission, vec3(1.0, 0.6, 0.2), rim);
  fragColor = vec4(rgb, uColor.a);
}
)";

// There is no facing test at this stage, so it suits only shapes seen from the front. The flat
// output takes one vertex's colour for the whole triangle, which is right only when its three
// normals agree.
const char* const ShaderSources::kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uLightDirection;  // towards the light
uniform float uAmbient;  // 1: unlit
uniform vec3 uEmission;
flat out vec4 vColor;
void main() {
  float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uLightDirection), 0.0);
  vColor = vec4(uColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse) + uEmission, uColor.a);
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const ShaderSources::kFlatFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The colour is flat because the four corners of a quad share it; the local coordinates serve the
// fills alone.
const char* const ShaderSources::kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Radial fills measure the angle around the centre from a start direction: 0 down, 1 right, 2 up,
// otherwise left. With origin 2, clockwise and an amount of 0.25, the point straight right of the
// centre is at a quarter turn and is the last one kept. An amount of 0 is refused first, since the
// comparisons would otherwise keep the starting edge.
const char* const ShaderSources::kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFill;         // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform float uAlphaTest;  // fragments below this alpha are discarded
out vec4 fragColor;

const float kTau = 6.28318530718;

bool Filled() {
  if (uFill != 0 && uFillAmount <= 0.0) return false;
  if (uFill == 1) return uFillOrigin == 0 ? vLocal.x <= uFillAmount : vLocal.x >= 1.0 - uFillAmount;
  if (uFill == 2) return uFillOrigin == 0 ? vLocal.y <= uFillAmount : vLocal.y >= 1.0 - uFillAmount;
  if (uFill == 3) {
    if (uFillAmount >= 1.0) return true;
    vec2 p = vLocal - vec2(0.5);
    vec2 s = uFillOrigin == 0 ? vec2(0, -1) : uFillOrigin == 1 ? vec2(1, 0) : uFillOrigin == 2 ? vec2(0, 1) : vec2(-1, 0);
    float ccw = atan(s.x * p.y - s.y * p.x, dot(s, p));
    float angle = mod(uFillClockwise != 0 ? -ccw : ccw, kTau);
    return angle <= uFillAmount * kTau;
  }
  return true;
}

void main() {
  if (!Filled()) discard;
  vec4 c = texture(uTexture, vUv) * uColor;
  if (c.a < uAlphaTest) discard;
  fragColor = c;
}
)";

const char* const ShaderSources::kPlainQuadFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;  // the quad's colour
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace platform
