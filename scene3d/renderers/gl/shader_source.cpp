/*
 * Assembles the GLSL text of a program's two stages from fixed chunks, headed by #define lines
 * that switch parts of them on. In buildShaderSource the depth kinds leave early with a
 * position-only vertex stage. The other kinds get the full vertex body and a fragment main cut in
 * two, and for lit kinds lightLoops writes a block per light between the halves. The result also
 * pairs sampler names with texture units. The pieces share local variables and preprocessor
 * regions, so their order matters. No GL call is made here.
 */
#include "scene3d/renderers/gl/shader_source.h"

#include <string>

namespace scene3d::gl {
namespace {

// Skinning: the bone matrices live in a float texture, four texels per bone,
// so a skeleton is not limited by the uniform space.
const char* kSkinningChunk = R"(
#ifdef USE_SKINNING
in vec4 skinIndex;
in vec4 skinWeight;
uniform mat4 bindMatrix;
uniform mat4 bindMatrixInverse;
uniform highp sampler2D boneTexture;
mat4 getBoneMatrix(float i) {
    int size = textureSize(boneTexture, 0).x;
    int j = int(i + 0.5) * 4;
    ivec2 at = ivec2(j % size, j / size);
    return mat4(texelFetch(boneTexture, at, 0), texelFetch(boneTexture, at + ivec2(1, 0), 0),
                texelFetch(boneTexture, at + ivec2(2, 0), 0), texelFetch(boneTexture, at + ivec2(3, 0), 0));
}
mat4 skinMatrix() {
    mat4 m = skinWeight.x * getBoneMatrix(skinIndex.x) + skinWeight.y * getBoneMatrix(skinIndex.y) +
             skinWeight.z * getBoneMatrix(skinIndex.z) + skinWeight.w * getBoneMatrix(skinIndex.w);
    return bindMatrixInverse * m * bindMatrix;
}
#endif
)";

// Image-based light, shared by both stages: the environment's irradiance and
// the split-sum environment BRDF.
const char* kEnvironmentChunk = R"(
#if defined(USE_ENVMAP) || defined(ENVMAP_VERTEX)
uniform float envMapIntensity;
uniform mat3 viewToWorld;
// Irradiance as nine spherical-harmonic coefficients, basis constants and the
// cosine lobe folded in: E(n) is a polynomial in the world normal.
uniform vec3 envMapIrradiance[9];
vec3 irradianceAt(vec3 n) {
    return envMapIrradiance[0] + envMapIrradiance[1] * n.y + envMapIrradiance[2] * n.z +
           envMapIrradiance[3] * n.x + envMapIrradiance[4] * (n.x * n.y) +
           envMapIrradiance[5] * (n.y * n.z) + envMapIrradiance[6] * (3.0 * n.z * n.z - 1.0) +
           envMapIrradiance[7] * (n.x * n.z) + envMapIrradiance[8] * (n.x * n.x - n.y * n.y);
}
// What the specular lobe takes of the radiance (single scattering, Karis' fit
// of the split sum) and of the irradiance (multiple scattering), and the
// weight left for the diffuse colour.
void environmentLight(vec3 N, vec3 V, vec3 specularColor, float roughness, vec3 radiance,
                      vec3 irradiance, out vec3 diffuseWeight, out vec3 specular) {
    float dotNV = clamp(dot(N, V), 0.0, 1.0);
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * dotNV)) * r.x + r.y;
    vec2 fab = vec2(-1.04, 1.04) * a004 + r.zw;
    vec3 FssEss = specularColor * fab.x + fab.y;
    float Ems = 1.0 - (fab.x + fab.y);
    vec3 Favg = specularColor + (1.0 - specularColor) * 0.047619;
    vec3 Fms = FssEss * Favg / (1.0 - Ems * Favg);
    vec3 cosineIrradiance = irradiance * 0.3183098861837907;
    vec3 scattering = FssEss + Fms * Ems;
    specular = radiance * FssEss + Fms * Ems * cosineIrradiance;
    diffuseWeight = (1.0 - max(max(scattering.r, scattering.g), scattering.b)) * cosineIrradiance;
}
#endif
)";

// Lighting works in view space, with the camera at the origin. vViewPosition is the negated
// position, so it points from the surface to the camera and has z = +5 for a point 5 units ahead;
// fog and the light blocks depend on that sign. Skinning comes first, so that lighting and shadow
// coordinates follow the deformed mesh. FLIP_SIDED turns the normal in this stage, because a
// back-sided material shows only back faces. The shadow position is moved along the world normal
// by the normal bias before it is projected into the light's space.
const char* kVertexBody = R"(
// The depth pre-pass computes gl_Position by the same expression: invariance
// makes the two agree to the bit, so the colour pass's depth test passes.
invariant gl_Position;
in vec3 position;
#ifdef USE_NORMAL
in vec3 normal;
#endif
#if defined(USE_UV) && !defined(IS_POINTS)
in vec2 uv;
out vec2 vUv;
uniform mat3 uvTransform;
#endif
#ifdef USE_COLOR
in vec4 color;
out vec4 vColor;
#endif
uniform mat4 modelMatrix;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
uniform mat3 normalMatrix;
out vec3 vViewPosition;
#ifdef USE_NORMAL
out vec3 vNormal;
#endif
#ifdef IS_POINTS
uniform float pointSize;
uniform float pointScale;
#endif
#if NUM_DIR_SHADOWS > 0
uniform mat4 directionalShadowMatrix[NUM_DIR_SHADOWS];
uniform float directionalShadowNormalBias[NUM_DIR_SHADOWS];
out vec4 vDirectionalShadowCoord[NUM_DIR_SHADOWS];
#endif
#ifdef ENVMAP_VERTEX
// A rough dielectric's image-based light changes slowly over the surface:
// it is found per vertex, its reflection taken from the irradiance.
uniform vec3 diffuse;
uniform float roughness;
uniform float metalness;
out vec3 vIblDiffuse;
out vec3 vIblSpecular;
#endif
#ifdef IRRADIANCE_VERTEX
// Irradiance changes slowly with the normal (and not at all across a flat face).
out vec3 vIblIrradiance;
#endif
void main() {
    vec3 transformed = position;
#ifdef USE_NORMAL
    vec3 objectNormal = normal;
#endif
#ifdef USE_SKINNING
    mat4 skinned = skinMatrix();
    transformed = (skinned * vec4(transformed, 1.0)).xyz;
#ifdef USE_NORMAL
    objectNormal = mat3(skinned) * objectNormal;
#endif
#endif
    vec4 mvPosition = modelViewMatrix * vec4(transformed, 1.0);
    vViewPosition = -mvPosition.xyz;
#ifdef USE_NORMAL
    vec3 transformedNormal = normalMatrix * objectNormal;
#ifdef FLIP_SIDED
    transformedNormal = -transformedNormal;
#endif
    vNormal = normalize(transformedNormal);
#ifdef ENVMAP_VERTEX
    {
        vec3 N = vNormal;
        vec3 V = normalize(-mvPosition.xyz);
        float rough = clamp(roughness, 0.0525, 1.0);
        vec3 R = normalize(mix(reflect(-V, N), N, rough * rough));
        vec3 radiance = irradianceAt(viewToWorld * R) * (0.3183098861837907 * envMapIntensity);
        environmentLight(N, V, mix(vec3(0.04), diffuse, metalness), rough, radiance,
                         irradianceAt(viewToWorld * N) * envMapIntensity, vIblDiffuse, vIblSpecular);
    }
#endif
#ifdef IRRADIANCE_VERTEX
    vIblIrradiance = irradianceAt(viewToWorld * vNormal) * envMapIntensity;
#endif
#endif
#if defined(USE_UV) && !defined(IS_POINTS)
    vUv = (uvTransform * vec3(uv, 1.0)).xy;
#endif
#ifdef USE_COLOR
    vColor = color;
#endif
#if NUM_DIR_SHADOWS > 0
    vec4 worldPosition = modelMatrix * vec4(transformed, 1.0);
    vec3 worldNormal = normalize(mat3(modelMatrix) * objectNormal);
    for (int i = 0; i < NUM_DIR_SHADOWS; i++) {
        vDirectionalShadowCoord[i] = directionalShadowMatrix[i] *
            (worldPosition + vec4(worldNormal * directionalShadowNormalBias[i], 0.0));
    }
#endif
    gl_Position = projectionMatrix * mvPosition;
#ifdef IS_POINTS
    gl_PointSize = pointSize;
#ifdef SIZE_ATTENUATION
    gl_PointSize *= pointScale / -mvPosition.z;
#endif
#endif
}
)";

// Invariance holds only for equal expressions on equal inputs. A change to skinning, mvPosition or
// the projection in kVertexBody must therefore be repeated here step for step, or the depths could
// differ in their last bits and the colour pass would lose pixels.
const char* kDepthPrepassVertex = R"(
invariant gl_Position;
in vec3 position;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
void main() {
    vec3 transformed = position;
#ifdef USE_SKINNING
    mat4 skinned = skinMatrix();
    transformed = (skinned * vec4(transformed, 1.0)).xyz;
#endif
    vec4 mvPosition = modelViewMatrix * vec4(transformed, 1.0);
    gl_Position = projectionMatrix * mvPosition;
}
)";

// Projects from the light instead of the camera, so it has no expression to match in the colour
// pass. Skinning is applied before the model matrix, as in kVertexBody, which gives the shadow the
// same pose as the mesh.
const char* kDepthVertex = R"(
in vec3 position;
uniform mat4 modelMatrix;
uniform mat4 lightViewProjection;
void main() {
    vec3 transformed = position;
#ifdef USE_SKINNING
    transformed = (skinMatrix() * vec4(transformed, 1.0)).xyz;
#endif
    gl_Position = lightViewProjection * modelMatrix * vec4(transformed, 1.0);
}
)";

const char* kFragmentHead = R"(
#define PI 3.141592653589793
#define RECIPROCAL_PI 0.3183098861837907
#define EPSILON 1e-6
float pow2(float x) { return x * x; }
float pow4(float x) { float x2 = x * x; return x2 * x2; }
vec3 saturate3(vec3 v) { return clamp(v, 0.0, 1.0); }
float saturate(float v) { return clamp(v, 0.0, 1.0); }

uniform vec3 diffuse;
uniform float opacity;
uniform float alphaTest;
in vec3 vViewPosition;
#ifdef USE_NORMAL
in vec3 vNormal;
#endif
#if defined(USE_UV) && !defined(IS_POINTS)
in vec2 vUv;
#endif
#if defined(USE_UV) && defined(IS_POINTS)
uniform mat3 uvTransform;
#endif
#ifdef USE_COLOR
in vec4 vColor;
#endif
#ifdef USE_MAP
uniform sampler2D map;
#endif
#ifdef USE_ENVMAP
uniform samplerCube envMap;
uniform float envMapMaxMip;
#endif
#ifdef ENVMAP_VERTEX
in vec3 vIblDiffuse;
in vec3 vIblSpecular;
#endif
#ifdef IRRADIANCE_VERTEX
in vec3 vIblIrradiance;
#endif
#ifdef USE_ALPHAMAP
uniform sampler2D alphaMap;
#endif
#ifdef USE_EMISSIVEMAP
uniform sampler2D emissiveMap;
#endif
#ifdef USE_NORMALMAP
uniform sampler2D normalMap;
uniform vec2 normalScale;
#endif
#ifdef USE_METALNESSROUGHNESSMAP
uniform sampler2D metalnessRoughnessMap;
#endif
#ifdef USE_AOMAP
uniform sampler2D aoMap;
uniform float aoMapIntensity;
#endif
uniform vec3 emissive;
uniform vec3 specular;
uniform float shininess;
uniform float roughness;
uniform float metalness;
#ifdef USE_FOG
uniform vec3 fogColor;
uniform float fogNear;
uniform float fogFar;
uniform float fogDensity;
#endif
uniform float toneMappingExposure;
out vec4 fragColor;

#ifdef USE_LIGHTS
uniform vec3 ambientLightColor;
struct DirectionalLight { vec3 direction; vec3 color; };
struct PointLight { vec3 position; vec3 color; float distance; float decay; };
struct SpotLight { vec3 position; vec3 direction; vec3 color; float distance; float decay; float coneCos; float penumbraCos; };
struct HemisphereLight { vec3 direction; vec3 skyColor; vec3 groundColor; };
#if NUM_DIR_LIGHTS > 0
uniform DirectionalLight directionalLights[NUM_DIR_LIGHTS];
#endif
#if NUM_POINT_LIGHTS > 0
uniform PointLight pointLights[NUM_POINT_LIGHTS];
#endif
#if NUM_SPOT_LIGHTS > 0
uniform SpotLight spotLights[NUM_SPOT_LIGHTS];
#endif
#if NUM_HEMI_LIGHTS > 0
uniform HemisphereLight hemisphereLights[NUM_HEMI_LIGHTS];
#endif
#if NUM_DIR_SHADOWS > 0
uniform highp sampler2DShadow directionalShadowMap[NUM_DIR_SHADOWS];
// bias, radius, map width, map height
uniform vec4 directionalShadowParams[NUM_DIR_SHADOWS];
in vec4 vDirectionalShadowCoord[NUM_DIR_SHADOWS];
#endif

float distanceAttenuation(float lightDistance, float cutoffDistance, float decayExponent) {
    float falloff = 1.0 / max(pow(lightDistance, decayExponent), 0.01);
    if (cutoffDistance > 0.0) {
        falloff *= pow2(saturate(1.0 - pow4(lightDistance / cutoffDistance)));
    }
    return falloff;
}

// Schlick's fifth power as it is: four multiplications cost a software
// rasteriser less than the usual exp2 fit of it.
vec3 F_Schlick(vec3 f0, float f90, float dotVH) {
    float x = 1.0 - dotVH;
    float x2 = x * x;
    float fresnel = x2 * x2 * x;
    return f0 * (1.0 - fresnel) + f90 * fresnel;
}

vec3 BRDF_Lambert(vec3 color) { return RECIPROCAL_PI * color; }

vec3 BRDF_BlinnPhong(vec3 L, vec3 V, vec3 N, vec3 specularColor, float shine) {
    vec3 H = normalize(L + V);
    float dotNH = saturate(dot(N, H));
    float dotVH = saturate(dot(V, H));
    vec3 F = F_Schlick(specularColor, 1.0, dotVH);
    float D = RECIPROCAL_PI * (shine * 0.5 + 1.0) * pow(dotNH, shine);
    return F * (0.25 * D);
}

// GGX with the fast form of the height-correlated Smith visibility (no square roots).
vec3 BRDF_GGX(vec3 L, vec3 V, vec3 N, vec3 f0, float rough) {
    float alpha = pow2(rough);
    vec3 H = normalize(L + V);
    float dotNL = saturate(dot(N, L));
    float dotNV = saturate(dot(N, V));
    float dotNH = saturate(dot(N, H));
    float dotVH = saturate(dot(V, H));
    vec3 F = F_Schlick(f0, 1.0, dotVH);
    float visibility = 0.5 / max(mix(2.0 * dotNL * dotNV, dotNL + dotNV, alpha), EPSILON);
    float a2 = pow2(alpha);
    float denom = pow2(dotNH) * (a2 - 1.0) + 1.0;
    float D = RECIPROCAL_PI * a2 / pow2(denom);
    return F * (visibility * D);
}

struct Surface {
    vec3 diffuseColor;
    vec3 specularColor;
    float shininess;
    float roughness;
};

void addDirect(vec3 L, vec3 radiance, vec3 N, vec3 V, Surface s, inout vec3 directDiffuse, inout vec3 directSpecular) {
    float dotNL = saturate(dot(N, L));
    vec3 irradiance = dotNL * radiance;
    directDiffuse += irradiance * BRDF_Lambert(s.diffuseColor);
#if defined(IS_PHONG)
    directSpecular += irradiance * BRDF_BlinnPhong(L, V, N, s.specularColor, s.shininess);
#elif defined(IS_STANDARD)
    directSpecular += irradiance * BRDF_GGX(L, V, N, s.specularColor, s.roughness);
#endif
}
#endif

#if NUM_DIR_SHADOWS > 0
float shadowLookup(highp sampler2DShadow shadowMap, vec4 params, vec4 coord) {
    vec3 c = coord.xyz / coord.w;
    c.z += params.x;
    bool inFrustum = c.x >= 0.0 && c.x <= 1.0 && c.y >= 0.0 && c.y <= 1.0 && c.z <= 1.0;
    if (!inFrustum) {
        return 1.0;
    }
#if SHADOW_TYPE == 0
    return texture(shadowMap, c);
#elif SHADOW_TYPE == 1
    // One hardware-filtered tap: 2 x 2 texels.
    return texture(shadowMap, c);
#else
    // Soft: four hardware-filtered taps `radius` half-texels apart, a 3 x 3 texel footprint at radius 1.
    vec2 texel = 0.5 * params.y / params.zw;
    return 0.25 * (texture(shadowMap, vec3(c.xy + vec2(-texel.x, -texel.y), c.z)) +
                   texture(shadowMap, vec3(c.xy + vec2(texel.x, -texel.y), c.z)) +
                   texture(shadowMap, vec3(c.xy + vec2(-texel.x, texel.y), c.z)) +
                   texture(shadowMap, vec3(c.xy + vec2(texel.x, texel.y), c.z)));
#endif
}
#endif

vec3 toneMap(vec3 color) {
    const mat3 inputMatrix = mat3(vec3(0.59719, 0.07600, 0.02840), vec3(0.35458, 0.90834, 0.13383),
                                  vec3(0.04823, 0.01566, 0.83777));
    const mat3 outputMatrix = mat3(vec3(1.60475, -0.10208, -0.00327), vec3(-0.53108, 1.10813, -0.07276),
                                   vec3(-0.07367, -0.00605, 1.07602));
    color *= toneMappingExposure / 0.6;
    color = inputMatrix * color;
    vec3 a = color * (color + 0.0245786) - 0.000090537;
    vec3 b = color * (0.983729 * color + 0.4329510) + 0.238081;
    color = outputMatrix * (a / b);
    return saturate3(color);
}

// The sRGB curve from three square roots (within a quarter of an 8-bit step):
// a software rasteriser has sqrt at hand, while pow costs a log and an exp per channel.
vec3 linearToSrgb(vec3 c) {
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
    return mix(curve, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));
}
)";

// Opens main() and the USE_LIGHTS region, and closes neither: kFragmentMainEnd does. The alpha
// test follows all alpha factors, so opacity 0.8 with map and alpha map both at 0.5 gives 0.2 and
// fails a threshold of 0.25. A flat normal from derivatives already faces the viewer, so only the
// interpolated one is flipped. The normal map's tangent frame also comes from derivatives, which
// spares a tangent attribute; constant uv gives det = 0 and leaves N as it was. The roughness
// floor keeps the GGX term from becoming 0 / 0.
const char* kFragmentMainStart = R"(
void main() {
#if defined(USE_UV) && defined(IS_POINTS)
    vec2 vUv = (uvTransform * vec3(gl_PointCoord.x, 1.0 - gl_PointCoord.y, 1.0)).xy;
#endif
    vec4 diffuseColor = vec4(diffuse, opacity);
#ifdef USE_MAP
    diffuseColor *= texture(map, vUv);
#endif
#ifdef USE_COLOR
    diffuseColor *= vColor;
#endif
#ifdef USE_ALPHAMAP
    diffuseColor.a *= texture(alphaMap, vUv).g;
#endif
#ifdef USE_ALPHATEST
    if (diffuseColor.a < alphaTest) discard;
#endif
    vec3 outgoingLight = diffuseColor.rgb;
#ifdef USE_LIGHTS
    float faceDirection = gl_FrontFacing ? 1.0 : -1.0;
#ifdef FLAT_SHADED
    vec3 N = normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
#else
    vec3 N = normalize(vNormal);
#ifdef DOUBLE_SIDED
    N *= faceDirection;
#endif
#endif
#ifdef USE_NORMALMAP
    {
        vec3 mapN = texture(normalMap, vUv).xyz * 2.0 - 1.0;
        mapN.xy *= normalScale;
        vec3 eyePos = -vViewPosition;
        vec3 q0 = dFdx(eyePos);
        vec3 q1 = dFdy(eyePos);
        vec2 st0 = dFdx(vUv);
        vec2 st1 = dFdy(vUv);
        vec3 q1perp = cross(q1, N);
        vec3 q0perp = cross(N, q0);
        vec3 T = q1perp * st0.x + q0perp * st1.x;
        vec3 B = q1perp * st0.y + q0perp * st1.y;
        float det = max(dot(T, T), dot(B, B));
        float scale = det == 0.0 ? 0.0 : faceDirection * inversesqrt(det);
        N = normalize(T * (mapN.x * scale) + B * (mapN.y * scale) + mapN.z * N);
    }
#endif
    vec3 V = normalize(vViewPosition);
    Surface s;
    s.shininess = shininess;
    s.roughness = 1.0;
    s.diffuseColor = diffuseColor.rgb;
    s.specularColor = specular;
#ifdef IS_STANDARD
    float metal = metalness;
    float rough = roughness;
#ifdef USE_METALNESSROUGHNESSMAP
    vec4 mr = texture(metalnessRoughnessMap, vUv);
    rough *= mr.g;
    metal *= mr.b;
#endif
    s.roughness = min(max(rough, 0.0525), 1.0);
    s.diffuseColor = diffuseColor.rgb * (1.0 - metal);
    s.specularColor = mix(vec3(0.04), diffuseColor.rgb, metal);
#endif
    vec3 directDiffuse = vec3(0.0);
    vec3 directSpecular = vec3(0.0);
    vec3 irradiance = ambientLightColor;
)";

// Continues with the N, V, s and irradiance of the first half and the sums left by the light
// blocks. Occlusion dims only indirect light: a texel of 0.5 gives 0.5 at intensity 1 and 1 at
// intensity 0. Unlit kinds skip to the #endif with outgoingLight still the plain surface colour.
// Negative values are cut before linearToSrgb because of its square roots. Fog is mixed in after
// tone mapping and encoding, so fogColor reaches the output without either. With density 0.1 at
// depth 10 the exponential fog covers 1 - exp(-1), about 63 %.
const char* kFragmentMainEnd = R"(
    vec3 indirectDiffuse = irradiance * BRDF_Lambert(s.diffuseColor);
    vec3 indirectSpecular = vec3(0.0);
#ifdef USE_ENVMAP
    {
        // Image-based light: the prefiltered radiance along the reflection.
        vec3 R = normalize(mix(reflect(-V, N), N, s.roughness * s.roughness));
        vec3 radiance = textureLod(envMap, viewToWorld * R, s.roughness * envMapMaxMip).rgb * envMapIntensity;
        vec3 diffuseWeight, specular;
#ifdef IRRADIANCE_VERTEX
        vec3 iblIrradiance = vIblIrradiance;
#else
        vec3 iblIrradiance = irradianceAt(viewToWorld * N) * envMapIntensity;
#endif
        environmentLight(N, V, s.specularColor, s.roughness, radiance, iblIrradiance,
                         diffuseWeight, specular);
        indirectDiffuse += s.diffuseColor * diffuseWeight;
        indirectSpecular += specular;
    }
#endif
#ifdef ENVMAP_VERTEX
    indirectDiffuse += s.diffuseColor * vIblDiffuse;
    indirectSpecular += vIblSpecular;
#endif
#ifdef USE_AOMAP
    float occlusion = (texture(aoMap, vUv).r - 1.0) * aoMapIntensity + 1.0;
    indirectDiffuse *= occlusion;
    indirectSpecular *= occlusion;
#endif
    vec3 totalEmissive = emissive;
#ifdef USE_EMISSIVEMAP
    totalEmissive *= texture(emissiveMap, vUv).rgb;
#endif
    outgoingLight = directDiffuse + indirectDiffuse + directSpecular + indirectSpecular + totalEmissive;
#endif
#ifdef OPAQUE
    diffuseColor.a = 1.0;
#endif
    vec3 color = outgoingLight;
#ifdef TONE_MAPPING
    color = toneMap(color);
#endif
#ifdef OUTPUT_SRGB
    color = linearToSrgb(max(color, vec3(0.0)));
#endif
#ifdef USE_FOG
    float fogDepth = vViewPosition.z;
#if FOG_KIND == 1
    float fogFactor = smoothstep(fogNear, fogFar, fogDepth);
#else
    float fogFactor = 1.0 - exp(-fogDensity * fogDensity * fogDepth * fogDepth);
#endif
    color = mix(color, fogColor, fogFactor);
#endif
    fragColor = vec4(color, diffuseColor.a);
}
)";

// `from` must not be empty: an empty string is found at every position, so the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The light loops, unrolled: sampler arrays may only be indexed by constants, and
// constant indices spare a software rasteriser the gathers of a dynamic index.
std::string lightLoops(const ProgramParameters& p) {
    // The blocks refer to N, V, s, directDiffuse, directSpecular and irradiance, which
    // kFragmentMainStart declares, so this text is valid only right after it. With two directional
    // lights and one shadow, light 0 gets the block with the lookup and light 1 the plain call.
    std::string code;
    for (int i = 0; i < p.numDirectional; ++i) {
        std::string block = R"(
    {
        float shadow = 1.0;
#if NUM_DIR_SHADOWS > #I
        // Faces turned away from the light get nothing from it: no lookup needed.
        if (dot(N, directionalLights[#I].direction) > 0.0) {
            shadow = shadowLookup(directionalShadowMap[#I], directionalShadowParams[#I], vDirectionalShadowCoord[#I]);
        }
#endif
        addDirect(directionalLights[#I].direction, directionalLights[#I].color * shadow, N, V, s, directDiffuse, directSpecular);
    }
)";
        // Light i and shadow map i share one index, so the lights that cast shadows must come
        // first in the directional array. From the first light without a shadow on, the block has
        // no lookup at all.
        if (i >= p.numDirectionalShadows) {
            block = R"(
    addDirect(directionalLights[#I].direction, directionalLights[#I].color, N, V, s, directDiffuse, directSpecular);
)";
        }
        code += replaceAll(block, "#I", std::to_string(i));
    }
    for (int i = 0; i < p.numPoint; ++i) {
        // vViewPosition is the negated surface position, so adding it to the light's position
        // gives the vector to the light. A light at (0, 5, -5) over a surface point at (0, 0, -5)
        // gives (0, 5, 0). The EPSILON floor avoids dividing by zero when the two coincide.
        code += replaceAll(R"(
    {
        vec3 toLight = pointLights[#I].position + vViewPosition;
        float d = length(toLight);
        addDirect(toLight / max(d, EPSILON), pointLights[#I].color * distanceAttenuation(d, pointLights[#I].distance, pointLights[#I].decay), N, V, s, directDiffuse, directSpecular);
    }
)",
                           "#I", std::to_string(i));
    }
    for (int i = 0; i < p.numSpot; ++i) {
        // The spot's direction points from its target back towards the light, the same way as L,
        // so the dot product is 1 on the axis. coneCos must be smaller than penumbraCos, as
        // smoothstep is undefined otherwise. With 0.5 and 0.7, a dot product of 0.6 lies halfway
        // and gives a cone factor of 0.5. Fragments outside the cone skip the reflection model.
        code += replaceAll(R"(
    {
        vec3 toLight = spotLights[#I].position + vViewPosition;
        float d = length(toLight);
        vec3 L = toLight / max(d, EPSILON);
        float cone = smoothstep(spotLights[#I].coneCos, spotLights[#I].penumbraCos, dot(L, spotLights[#I].direction));
        if (cone > 0.0) {
            addDirect(L, spotLights[#I].color * cone * distanceAttenuation(d, spotLights[#I].distance, spotLights[#I].decay), N, V, s, directDiffuse, directSpecular);
        }
    }
)",
                           "#I", std::to_string(i));
    }
    for (int i = 0; i < p.numHemisphere; ++i) {
        // Maps the dot product from -1..1 to 0..1: a normal along the light's direction takes the
        // sky colour, an opposite one the ground colour, and one at right angles half of each. The
        // sum joins the ambient irradiance, so it adds diffuse light but no highlight.
        code += replaceAll(R"(
    irradiance += mix(hemisphereLights[#I].groundColor, hemisphereLights[#I].skyColor,
                      0.5 * dot(N, hemisphereLights[#I].direction) + 0.5);
)",
                           "#I", std::to_string(i));
    }
    return code;
}

} // namespace

ShaderSource buildShaderSource(const ProgramParameters& p) {
    using Kind = ProgramParameters::Kind;
    ShaderSource out;
    // GLSL requires #version before everything except comments and white space, so this string has
    // to open each stage, ahead of the defines.
    const std::string version = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    std::string defines;
    auto define = [&defines](const std::string& name, const std::string& value = {}) {
        defines += "#define " + name + (value.empty() ? "" : " " + value) + "\n";
    };
    // Handled before the early return below, because the depth passes have to deform the mesh too.
    if (p.skinning) {
        define("USE_SKINNING");
        // getBoneMatrix reads a bone's four texels from one row, so the texture's width must be a
        // multiple of four. At width 16, bone 5 starts at texel 20, which is column 4 of row 1.
        out.samplers.emplace_back("boneTexture", kBoneTextureUnit);
    }
    // Only the skinning define has been written at this point, so maps, alpha test and the other
    // settings have no effect on the depth kinds.
    if (p.kind == Kind::Depth || p.kind == Kind::DepthPrepass) {
        out.vertex = version + defines + kSkinningChunk +
                     (p.kind == Kind::Depth ? kDepthVertex : kDepthPrepassVertex);
        // An empty main is enough: the rasteriser still supplies the depth, and no colour is
        // written.
        out.fragment = version + "void main() {}\n";
        return out;
    }
    // The two go together, since the lighting code needs vNormal. Unlit kinds then require no
    // normal attribute from the geometry.
    if (p.lit()) {
        define("USE_LIGHTS");
        define("USE_NORMAL");
    }
    if (p.kind == Kind::Phong)
        define("IS_PHONG");
    if (p.kind == Kind::Standard)
        define("IS_STANDARD");
    if (p.kind == Kind::Points)
        define("IS_POINTS");
    // Takes effect only together with IS_POINTS. The size is then multiplied by pointScale /
    // depth, so doubling the distance halves the point.
    if (p.sizeAttenuation)
        define("SIZE_ATTENUATION");
    // For points no uv attribute is read: the fragment stage derives vUv from gl_PointCoord, whose
    // y runs downwards and is therefore turned over.
    if (p.usesUv())
        define("USE_UV");
    if (p.map)
        define("USE_MAP");
    if (p.alphaMap)
        define("USE_ALPHAMAP");
    if (p.emissiveMap)
        define("USE_EMISSIVEMAP");
    if (p.normalMap)
        define("USE_NORMALMAP");
    if (p.metalnessRoughnessMap)
        define("USE_METALNESSROUGHNESSMAP");
    if (p.aoMap)
        define("USE_AOMAP");
    // Exactly one of the two is set. ENVMAP_VERTEX computes both the diffuse and the specular part
    // per vertex, so the fragment stage samples no cube map. IRRADIANCE_VERTEX below can only
    // accompany USE_ENVMAP, and it needs a normal that the fragment stage does not alter, which
    // rules out normal maps, flat shading and double-sided materials.
    if (p.envMap && p.kind == Kind::Standard)
        define(p.envMapPerVertex ? "ENVMAP_VERTEX" : "USE_ENVMAP");
    // Per-pixel image light with interpolated normals takes its irradiance per vertex.
    if (p.envMap && p.kind == Kind::Standard && !p.envMapPerVertex && !p.normalMap &&
        !p.flatShading && !p.doubleSided)
        define("IRRADIANCE_VERTEX");
    // The attribute is declared as vec4 whatever its item size. GL fills a missing fourth
    // component with 1, so three-component colours leave the alpha unchanged.
    if (p.vertexColors > 0)
        define("USE_COLOR");
    if (p.flatShading)
        define("FLAT_SHADED");
    // Which side is seen differs per fragment here, so the flip uses gl_FrontFacing in the
    // fragment stage.
    if (p.doubleSided)
        define("DOUBLE_SIDED");
    if (p.backSided)
        define("FLIP_SIDED");
    // Kind 1 rises smoothly from fogNear to fogFar; other positive kinds use the squared
    // exponential with fogDensity. Zero leaves the fog uniforms out.
    if (p.fog > 0) {
        define("USE_FOG");
        define("FOG_KIND", std::to_string(p.fog));
    }
    if (p.toneMapping)
        define("TONE_MAPPING");
    if (p.outputSrgb)
        define("OUTPUT_SRGB");
    if (p.alphaTest)
        define("USE_ALPHATEST");
    if (p.opaque)
        define("OPAQUE");
    // These counts are written even when they are zero, because the chunks test them with #if and
    // GLSL ES does not treat an undefined name there as 0. They also size the uniform arrays, so a
    // different number of lights means a different program.
    define("NUM_DIR_LIGHTS", std::to_string(p.numDirectional));
    define("NUM_POINT_LIGHTS", std::to_string(p.numPoint));
    define("NUM_SPOT_LIGHTS", std::to_string(p.numSpot));
    define("NUM_HEMI_LIGHTS", std::to_string(p.numHemisphere));
    // Forced to 0 for unlit kinds: the vertex stage's shadow code reads objectNormal, which exists
    // only with USE_NORMAL, and would not compile without it.
    define("NUM_DIR_SHADOWS", std::to_string(p.lit() ? p.numDirectionalShadows : 0));
    define("SHADOW_TYPE", std::to_string(p.shadowType));

    // GLSL needs a function declared before its use, so the skinning and environment chunks come
    // ahead of the body that calls them. Both stages get the same defines, which keeps the vertex
    // outputs and fragment inputs in step.
    out.vertex = version + defines + kSkinningChunk + kEnvironmentChunk + kVertexBody;
    // sampler2DShadow has no default precision in GLSL ES, so one is declared before the head
    // mentions the type.
    std::string fragment = version + "precision highp sampler2DShadow;\n" + defines +
                           kFragmentHead + kEnvironmentChunk + kFragmentMainStart;
    if (p.lit()) {
        fragment += lightLoops(p);
    }
    fragment += kFragmentMainEnd;
    out.fragment = std::move(fragment);

    // Listed whether or not the feature is on, so a name may have no uniform in the linked
    // program. The units of the first six must agree with the literal numbers 0 to 5 that
    // applyMaterial passes to bindMap.
    out.samplers.insert(out.samplers.end(), {{"map", kMapUnit},
                                             {"alphaMap", kAlphaMapUnit},
                                             {"emissiveMap", kEmissiveMapUnit},
                                             {"normalMap", kNormalMapUnit},
                                             {"metalnessRoughnessMap", kMetalnessRoughnessMapUnit},
                                             {"aoMap", kAoMapUnit},
                                             {"envMap", kEnvMapUnit}});
    if (p.lit()) {
        for (int i = 0; i < p.numDirectionalShadows; ++i) {
            // Each array element is named separately and gets its own consecutive unit: element 2
            // is "directionalShadowMap[2]" on kFirstShadowUnit + 2.
            out.samplers.emplace_back("directionalShadowMap[" + std::to_string(i) + "]",
                                      kFirstShadowUnit + i);
        }
    }
    return out;
}

} // namespace scene3d::gl
