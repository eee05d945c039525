// The radar disc: the unit square, placed on the radar's map rectangle.
attribute vec3 vertexPosition;
uniform mat4 modelViewMatrix;
varying vec2 vPosition;

void main() {
    vPosition = vertexPosition.xy;
    gl_Position = modelViewMatrix * vec4(vertexPosition, 1.0);
}
