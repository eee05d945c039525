precision mediump float;

varying vec2 vTexCoord;
uniform sampler2D uArmTexture;

void main() {
    gl_FragColor = texture2D(uArmTexture, vTexCoord);
}
