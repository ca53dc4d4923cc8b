#include "platform/render/Shaders.h"

namespace engine::render::detail::shaders {

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vShade;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vColor = aColor;
    vShade = aShade;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Soft studio light calibrated so a face turned to the viewer (+z) shows exactly its
// colour: faces turned up and to the upper-left light get brighter, others darker, and a
// faint gloss gives form without leaving the flat, bright look.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vShade;
uniform vec3 uEye;
out vec4 oColor;
void main() {
    vec3 n = dot(vNormal, vNormal) > 1e-6 ? normalize(vNormal)
                                           : normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 v = normalize(uEye - vWorld);
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = normalize(vec3(-0.35, 0.8, 0.55));
    float light = 1.0 + 0.45 * (dot(n, l) - l.z) + 0.12 * n.y;
    float gloss = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.18;
    vec3 c = vColor.rgb * light + gloss;
    oColor = vec4(mix(vColor.rgb, min(c, vec3(1.0)), vShade), vColor.a);
}
)";

const char* const kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vShape;
out vec4 vParams;
out vec4 vFill;
out vec4 vOutline;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vParams = aParams;
    vFill = aFill;
    vOutline = aOutline;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes are quads shaded from a signed distance, so edges are smooth at any size
// without multisampling and a border or a blur costs nothing extra.
const char* const kShapeFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vShape;   // half size, corner radius (arc: half thickness), fill limit x
in vec4 vParams;  // kind, outline width, softness, arc half angle
in vec4 vFill;
in vec4 vOutline;
out vec4 oColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Ring of radius ra and half thickness rb, kept within halfAngle of +y, round caps.
float arc(vec2 p, float halfAngle, float ra, float rb) {
    vec2 sc = vec2(sin(halfAngle), cos(halfAngle));
    p.x = abs(p.x);
    return ((sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}
// Isosceles triangle, tip up at +h/2, base of half width b at -h/2.
float triangle(vec2 p, float b, float h) {
    vec2 q = vec2(b, h);
    p = vec2(abs(p.x), 0.5 * h - p.y);
    vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
    vec2 c = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
    vec2 d = min(vec2(dot(a, a), p.y * q.x - p.x * q.y), vec2(dot(c, c), q.y - p.y));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
    vec2 p = vLocal;
    float d;
    if (vParams.x < 0.5) d = roundBox(p, vShape.xy, vShape.z);
    else if (vParams.x < 1.5) d = arc(p, vParams.w, vShape.x, vShape.z);
    else d = triangle(p, vShape.x, vShape.y) - vShape.z;
    float aa = max(fwidth(d), 1e-6);
    float w = aa + vParams.z;
    float cover = 1.0 - smoothstep(-0.5 * w, 0.5 * w, d);
    cover *= clamp((vShape.w - p.x) / max(fwidth(p.x), 1e-6) + 0.5, 0.0, 1.0);
    vec4 c = vFill;
    if (vParams.y > 0.0) {
        float inner = 1.0 - smoothstep(-0.5 * aa, 0.5 * aa, d + vParams.y);
        c = mix(vOutline, vFill, inner);
    }
    float a = c.a * cover;
    if (a < 0.002) discard;
    oColor = vec4(c.rgb, a);
}
)";

const char* const kTexVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineEdge;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vOutlineEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vOutlineEdge = aOutlineEdge;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kTextFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineEdge;
uniform sampler2D uTexture;
uniform float uEdge;
out vec4 oColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float aa = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(uEdge - aa, uEdge + aa, d);
    vec4 c;
    if (vOutlineEdge < uEdge - 1e-4) {
        float outer = smoothstep(vOutlineEdge - aa, vOutlineEdge + aa, d);
        c = vec4(mix(vOutline.rgb, vColor.rgb, fill), outer * mix(vOutline.a, vColor.a, fill));
    } else {
        c = vec4(vColor.rgb, vColor.a * fill);
    }
    if (c.a < 0.002) discard;
    oColor = c;
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineEdge;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a < 0.002) discard;
    oColor = c;
}
)";

// One triangle covering the screen; vUv is 0..1 over the visible part, y up.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Dithered so a gentle gradient does not band on 8-bit targets.
const char* const kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 oColor;
void main() {
    vec4 c = mix(uBottom, uTop, vUv.y);
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    oColor = vec4(c.rgb + (n - 0.5) / 255.0, c.a);
}
)";

// Each droplet adds a smooth bump (1 - r^2)^2 of its influence radius to the field,
// lengthened along its streak (half of it each way), so droplets flying apart in a fast
// stream still meet in the field and the stream stays one ribbon. A droplet whose centre lies
// in a holder's box (between its walls) adds to the second channel instead: the surface pass keeps
// that water between the walls, and the first channel (everything else) is never clipped.
const char* const kDropletVertex = R"(#version 300 es
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aStreak;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uInfluence;
// Holders in world units, as the centres are: centre and half size in x and y.
uniform int uHolderCount;
uniform vec4 uHolderArea[4];  // kMostLiquidHolders, as in the surface pass
out vec2 vLocal;
flat out float vHeld;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vLocal = corner;
    vec2 streak = (uView * vec4(aStreak, 0.0, 0.0)).xy;
    float length_ = length(streak);
    vec2 along = length_ > 1e-5 ? streak / length_ : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    vHeld = 0.0;
    for (int i = 0; i < uHolderCount; ++i) {
        vec2 p = abs(aCenter.xy - uHolderArea[i].xy);
        if (p.x < uHolderArea[i].z && p.y < uHolderArea[i].w) vHeld = 1.0;
    }
    vec4 v = uView * vec4(aCenter, 1.0);
    v.xy += along * corner.x * (uInfluence + length_) + across * corner.y * uInfluence;
    gl_Position = uProjection * v;
}
)";

const char* const kDropletFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
flat in float vHeld;
out vec4 oColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    if (r2 >= 1.0) discard;
    float k = 1.0 - r2;
    oColor = vec4(k * k * (1.0 - vHeld), k * k * vHeld, 0.0, 0.0);
}
)";

// The field's threshold is the liquid's surface; the distance to it in pixels comes from the
// field's gradient, so the edge stays smooth and one pixel soft at any droplet size. Water
// is shaded by how far the surface lies straight above (found by marching up the field): a
// lighter band just under the top surface, the colour deepening further down, a thin glint
// on edges that face the light and a faint shade on edges facing away. A lone droplet is
// thus a small bead of the liquid's colour with a light top, never a dark outline.
const char* const kLiquidFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uField;
uniform vec2 uTexel;
uniform vec4 uColor;
uniform float uThreshold;
uniform float uPixelScale;
// Holders in frame pixels: centre and half size; wall.
uniform int uHolderCount;
uniform vec4 uHolderBox[4];  // kMostLiquidHolders
uniform vec4 uHolderWall[4];
out vec4 oColor;
const int kDepthSteps = 12;
// How much of the held water a pixel shows: what lies between a holder's walls, from well
// under its bottom (the bar it stands on is drawn over that) to well over its rim.
float BetweenWalls(vec2 pixel) {
    float keep = 0.0;
    for (int i = 0; i < uHolderCount; ++i) {
        vec2 p = pixel - uHolderBox[i].xy;
        if (abs(p.y) > 2.0 * uHolderBox[i].w) continue;
        float d = abs(p.x) - (uHolderBox[i].z - uHolderWall[i].x);
        keep = max(keep, clamp(0.5 - d, 0.0, 1.0));
    }
    return keep;
}
float Field(vec2 uv) {
    vec2 f = texture(uField, uv).rg;
    return f.g > 0.0 ? f.r + f.g * BetweenWalls(uv / uTexel) : f.r;
}
void main() {
    float f = Field(vUv);
    if (f < uThreshold * 0.5) discard;
    vec2 g = vec2(Field(vUv + vec2(uTexel.x, 0.0)) - Field(vUv - vec2(uTexel.x, 0.0)),
                  Field(vUv + vec2(0.0, uTexel.y)) - Field(vUv - vec2(0.0, uTexel.y))) * 0.5;
    float slope = max(length(g), 1e-4);
    // Pixels from the surface, positive inside; deep in merged liquid the gradient says
    // nothing about the surface (it only ripples between droplets), so it is far away there.
    float toEdge = (f - uThreshold) / slope;
    float inside = toEdge + 1e3 * smoothstep(1.3, 2.0, f / uThreshold);
    float cover = clamp(inside + 0.5, 0.0, 1.0);
    if (cover <= 0.0) discard;

    // Pixels down from the surface above, up to the march's reach: the mean over three
    // columns, so the ripples of the surface do not streak the water below them.
    float stepPx = 4.0 * uPixelScale;
    float reach = float(kDepthSteps) * stepPx;
    float depth = 0.0;
    for (int column = -1; column <= 1; ++column) {
        vec2 at = vUv + vec2(uTexel.x * stepPx * float(column), 0.0);
        float found = reach;
        float prev = Field(at);
        for (int k = 1; k <= kDepthSteps; ++k) {
            float above = Field(at + vec2(0.0, uTexel.y * stepPx * float(k)));
            if (above < uThreshold) {
                float t = clamp((prev - uThreshold) / max(prev - above, 1e-4), 0.0, 1.0);
                found = (float(k - 1) + t) * stepPx;
                break;
            }
            prev = above;
        }
        depth += found / 3.0;
    }
    depth = max(depth, min(toEdge, 1.5 * uPixelScale));

    vec3 base = uColor.rgb;
    vec3 deep = base * vec3(0.6, 0.72, 0.86);
    vec3 light = mix(base, vec3(1.0), 0.5);
    vec3 c = mix(base, deep, 0.9 * smoothstep(0.0, 1.0, (depth - 4.0 * uPixelScale) / reach));
    float bandWidth = 3.0 * uPixelScale;
    c = mix(c, light, 1.0 - smoothstep(bandWidth - 1.0, bandWidth + 1.0, depth));

    vec2 outward = -g / slope;
    float facing = dot(outward, normalize(vec2(-0.55, 0.85)));
    float edge = 1.0 - smoothstep(1.0 * uPixelScale, 2.4 * uPixelScale, inside);
    float glint = smoothstep(0.55, 0.95, facing) * smoothstep(0.2, 0.9, inside) * edge;
    c = mix(c, vec3(1.0), glint * 0.85);
    float shade = smoothstep(0.0, -0.8, facing) * edge;
    c = mix(c, deep, shade * 0.4);
    oColor = vec4(c, uColor.a * cover);
}
)";

// Packs window depth into RGB8 so it can be read back where depth reads are not allowed.
const char* const kDepthPackFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform highp sampler2D uDepth;
out vec4 oColor;
void main() {
    float z = min(texture(uDepth, vUv).r, 0.9999999);
    vec3 e = fract(z * vec3(1.0, 255.0, 65025.0));
    e.xy -= e.yz / 255.0;
    oColor = vec4(e, 1.0);
}
)";

}  // namespace engine::render::detail::shaders
