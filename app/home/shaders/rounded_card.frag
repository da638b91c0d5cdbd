#version 440

// A home card's face in one pass: the tint's diagonal gradient with the
// watermark over it, cut to the rounded shape with a one-pixel edge ramp.
// It stands in for a mask layer and an opacity-mask pass per card, which
// cost the software renderer most on the first frame.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // Premultiplied, as the scene graph hands colours over.
    vec4 startColor;
    vec4 endColor;
    vec2 cardSize;
    float radius;
    // Where the watermark's texture lies on the card, in card pixels.
    vec4 watermarkRect;
};

layout(binding = 1) uniform sampler2D watermark;

float coverage(vec2 p)
{
    vec2 halfSize = 0.5 * cardSize;
    float r = min(radius, min(halfSize.x, halfSize.y));
    vec2 q = abs(p - halfSize) - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    return clamp(0.5 - d, 0.0, 1.0);
}

void main()
{
    vec2 p = qt_TexCoord0 * cardSize;
    float t = clamp(dot(p, cardSize) / dot(cardSize, cardSize), 0.0, 1.0);
    vec4 face = mix(startColor, endColor, t);
    vec2 w = (p - watermarkRect.xy) / watermarkRect.zw;
    if (all(greaterThanEqual(w, vec2(0.0))) && all(lessThanEqual(w, vec2(1.0)))) {
        vec4 mark = texture(watermark, w);
        face = mark + face * (1.0 - mark.a);
    }
    // The edge pixels are judged at their inner half, as a mask texture
    // sampled at the card's edge would be: a straight edge stays solid
    // where the card sits between pixels.
    vec2 edge = clamp(p, vec2(0.5), cardSize - vec2(0.5));
    fragColor = face * (coverage(edge) * qt_Opacity);
}
