#pragma once
#include <SDL.h>

#include <cstdint>

namespace frontend::hand {

// Pixel loops that write onto an RGB888 surface exactly the bytes SDL 2.26's software renderer
// writes for the same drawing, its unused fourth byte too, without the renderer's per-call work
// (a queued command, a clip, a blit map worked out anew whenever a texture's alpha changes).
// Each takes `to`, already clipped and inside the target, and, for a copy, `from`: the source
// pixel that lands on to's top left corner, rows `pitch` bytes apart.

// The access to make a texture with so that its pixels can be read here: streaming on SDL's
// software renderer, whose lock hands out the texture's own surface (no copy, valid as long as
// the texture); static on any other, which would keep a second copy of the pixels for it.
int textureAccess(SDL_Renderer* renderer);

// Whether SDL blends a picture of per-pixel alpha the way `blend` does: its MMX loop, which it
// picks on x86_64 whenever the processor has MMX.
bool blendsLikeSdl();

// An ARGB8888 picture blended with its own alpha (the texture's alpha modulation at 255).
void blend(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch);
// The same with the alpha modulated by `alpha` (< 255): SDL's generic loop.
void blendModulated(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch,
                    uint8_t alpha);
// An RGB888 picture copied as it is.
void copy(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch);
// The colour, opaque.
void fill(SDL_Surface* target, const SDL_Rect& to, SDL_Color c);
// The colour blended over what is there with its alpha.
void fillBlended(SDL_Surface* target, const SDL_Rect& to, SDL_Color c);

}  // namespace frontend::hand
