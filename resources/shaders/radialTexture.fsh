// A polar scan image drawn as a square: the pixel at distance d from the centre point and
// bearing b (clockwise from +y) shows the texel (d / radius, b / 360 degrees); pixels beyond
// the radius stay transparent. The output is premultiplied.
precision highp float;

uniform vec2 centerPoint;
uniform sampler2D radialTexture;

const float kTwoPi = 6.2831853;

void main() {
    vec2 v = gl_FragCoord.xy - centerPoint;
    float d = length(v) / centerPoint.x;
    if (d > 1.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec4 c = texture2D(radialTexture, vec2(d, fract(atan(v.x, v.y) / kTwoPi + 1.0)));
    gl_FragColor = vec4(c.rgb * c.a, c.a);
}
