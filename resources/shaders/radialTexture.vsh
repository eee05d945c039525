attribute vec3 vertexPosition;
uniform mat4 modelViewMatrix;

void main() {
    gl_Position = modelViewMatrix * vec4(vertexPosition, 1.0);
}
