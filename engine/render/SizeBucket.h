#pragma once
// Raster sizes are rounded up to a coarse step so that a window being resized, or a sprite growing a
// little, reuses the texture it already has instead of rasterising the SVG again.
namespace engine {

// Smallest bucket >= px. The step is an eighth of the next power of two (at least 8 px), so a texture
// is never more than about 12% larger than the size it is drawn at.
constexpr int SizeBucket(int px) {
  if (px < 1) px = 1;
  int pow2 = 1;
  while (pow2 < px) pow2 *= 2;
  int step = pow2 / 8;
  if (step < 8) step = 8;
  return (px + step - 1) / step * step;
}

}  // namespace engine
