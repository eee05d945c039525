precision mediump float;

varying vec2 vTexCoord;
uniform sampler2D uTexture;
uniform float bgAlphaValue;

void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * bgAlphaValue;
}
