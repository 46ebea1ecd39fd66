// The piece sheet (empty cell, the six kinds, the vanishing piece and the
// two kind lamps), and the same kinds drawn at any size for the icons.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace pelundario::assets {

constexpr int TileSize = 32;   // pixels
constexpr int TileCount = 10;  // cells of the piece sheet

// The empty well cell; the play background paints its well with it too.
void drawEmptyCell(Canvas& canvas, int x, int y);

// True when (x, y) lies in the silhouette of kind 1..6 centred at (cx, cy)
// with nominal radius r. Each kind has its own outline, so the kinds differ
// in shape as well as in colour.
bool insidePiece(int kind, double x, double y, double cx, double cy, double r);
uint32_t pieceColour(int kind);

// The pieces' look, for anything drawn to sit among them: light from the
// upper left at (u, v) in -1..1 across the shape, a darker rim where depth
// (1 + erosions survived) is within rimDepth, a gloss spot; and the outline
// colour that goes round a shape of that base colour.
uint32_t shadedColour(uint32_t base, double u, double v, int depth, int rimDepth = 1);
uint32_t outlineColour(uint32_t base);

// One shaded piece with a dark outline into a key-green tile of its own size.
Canvas renderPiece(int kind, int size, double radius);

// The 320 x 32 sheet: cell n at x = 32 n.
Canvas buildPieceSheet();

// Window icons: a falling pair on key green (size 32 or 16).
Canvas buildIcon(int size);

// Desktop icon with an alpha channel: 0xAARRGGBB, size x size.
std::vector<uint32_t> buildAlphaIcon(int size);

}  // namespace pelundario::assets
