#version 330 core
// Pixels to clip space: x * c.x + c.z, y * c.y + c.w (origin top-left, y down).
layout(std140) uniform Transform {
  vec4 uTransform;
};
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexcoord;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition * uTransform.xy + uTransform.zw, 0.0, 1.0);
  vColor = aColor;
}
