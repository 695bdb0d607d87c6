// The landscape painters: sky and ground, and what stands on them. Each draws
// with fresh rolls on every call and touches no game state.
#pragma once

#include "platform/platform.h"

namespace grendara {

// Light blue sky over a dark grey ground band, and nothing else.
void paintPlain(Platform& p);
// 30 striped fir trees over the plain's sky and ground.
void paintForest(Platform& p);
// 30 round-crowned trees; the ground band reaches up to y 120.
void paintWoods(Platform& p);
// 50 snow mounds rising out of white ground.
void paintSnowfield(Platform& p);
// 100 white stars, one after another, over whatever the screen holds.
void paintSpace(Platform& p);

// The single figures at given rolls, as the painters above draw them.

// A fir: a = trunk shortening (1-25), x = centre column (1-640), r = crown lift (1-5).
void drawForestTree(Platform& platform, int a, int x, int r);
// A round-crowned tree: p = crown lift (1-5), q = trunk shortening (1-25),
// e = extra crown depth (1-5), x = centre column (1-640).
void drawWoodsTree(Platform& platform, int p, int q, int e, int x);
// A snow mound of radius n (5-24) centred on column x.
void drawSnowMound(Platform& platform, int x, int n);

}  // namespace grendara
