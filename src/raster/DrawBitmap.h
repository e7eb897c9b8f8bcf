#pragma once

#include "raster/BitmapData.h"
#include "raster/DrawOptions.h"

namespace raster {

// In place on target: draws source through options.transform.
//
// A target pixel is drawn when its centre maps back (through the inverse transform) into the
// source's area [0, width) × [0, height); the sample is taken at that point. Bilinear sampling
// weighs the four pixels whose centres surround it, with positions beyond the source's edge
// clamped to the edge pixels, so a scaled picture keeps a hard, opaque border; a point that
// falls exactly on a pixel centre (quarter turns, whole-pixel shifts) reads that pixel unchanged.
// A transform without an inverse draws nothing.
//
// Compositing with α = sample alpha / 255 × options.alpha, b the target's channel and A its
// alpha, s the sample's channel:
//   Normal:  A' = 255·α + A·(1 − α), colour = (s·255·α + b·A·(1 − α)) / A' (source over);
//   Overlay: colour = b + α·(overlay(b, s) − b), A' = 255·α + A·(1 − α);
// each rounded to the nearest level. Target and source may be one bitmap (the source is copied
// first).
void drawBitmap(BitmapData& target, const BitmapData& source, const DrawOptions& options = {});

} // namespace raster
