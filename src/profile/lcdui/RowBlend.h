// Source-over of rows of non-premultiplied ARGB pixels, the raster's inner
// loop for translucent pictures. The widest vector code the processor runs
// is chosen once, at the first row; the build itself assumes only the
// baseline x86-64 instruction set. Every path gives the same pixels as
// blendPixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lcdui {

// One pixel: src over dst.
uint32_t blendPixel(uint32_t dst, uint32_t src);

// n pixels: dst[i] = blendPixel(dst[i], src[i]), through the chosen path.
void blendRow(uint32_t* dst, const uint32_t* src, int n);

// rows rows of n pixels each, row j at dst + j * dstStride and
// src + j * srcStride (strides in pixels, either sign), each as blendRow.
void blendRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows);

// A compositor (blendRows' work) and whether this processor can run it.
struct BlendPath {
    const char* name;
    bool (*supported)();
    void (*rows)(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int n, int rows);
};

// Every path of this build, the plain pixel loop first and the widest
// last; blendRows uses the last one supported.
std::span<const BlendPath> blendPaths();

}  // namespace lcdui
