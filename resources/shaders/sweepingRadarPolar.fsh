// One pass over the disc: range and bearing of each fragment pick the polar texel (column:
// range bin, row: azimuth clockwise from north). The sector the arm has swept since the new
// scan arrived shows the new scan, the rest the current one; a green glow trails the arm.
// The output is premultiplied.
precision highp float;

varying vec2 vPosition;
uniform sampler2D currentBGTexture;
uniform sampler2D newBGTexture;
uniform float newBGTextureFlag;
uniform float newBGTexStartAngle;
uniform float armAngle;
uniform float bgAlphaValue;

const float kTwoPi = 6.2831853;

void main() {
    float d = length(vPosition);
    if (d > 1.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    float bearing = atan(vPosition.x, vPosition.y);
    vec2 texel = vec2(d, fract(bearing / kTwoPi + 1.0));
    // The arm's angle grows counter-clockwise from north.
    float angle = mod(-bearing, kTwoPi);
    float swept = mod(armAngle - newBGTexStartAngle, kTwoPi);
    float since = mod(angle - newBGTexStartAngle, kTwoPi);
    vec4 scan = (newBGTextureFlag > 0.5 && since <= swept) ? texture2D(newBGTexture, texel)
                                                           : texture2D(currentBGTexture, texel);
    vec4 radar = vec4(scan.rgb * scan.a, scan.a) * bgAlphaValue;
    float behind = mod(armAngle - angle, kTwoPi);
    float glow = (1.0 - smoothstep(0.0, 0.6, behind)) * 0.45;
    vec4 arm = vec4(0.0, glow, 0.0, glow);
    gl_FragColor = arm + (1.0 - arm.a) * radar;
}
