attribute vec3 aPosition;
attribute vec2 aTexCoord;
uniform mat4 modelViewMatrix;
varying vec2 vTexCoord;

void main() {
    vTexCoord = aTexCoord;
    gl_Position = modelViewMatrix * vec4(aPosition, 1.0);
}
