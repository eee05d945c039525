// A fan of the disc: a vertex with angle attribute p lies at (r sin p, r cos p), r being
// its position's distance from the centre; the square scan texture covers the unit square.
attribute vec2 vertexPosition;
attribute float vertexAngle;
uniform mat4 modelViewMatrix;
varying vec2 vTexCoord;

void main() {
    float r = length(vertexPosition);
    vec2 p = vec2(r * sin(vertexAngle), r * cos(vertexAngle));
    vTexCoord = (p + 1.0) * 0.5;
    gl_Position = modelViewMatrix * vec4(p, 0.0, 1.0);
}
