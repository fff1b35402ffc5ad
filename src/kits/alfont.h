// Text kit: anti-aliased TrueType text on Allegro bitmaps, over FreeType 2.
#pragma once

#include <allegro.h>

struct ALFONT_FONT;  // opaque; one loaded face with its current size and glyph cache

// Checks that FreeType starts. Returns 0 on success. Safe to call more than
// once: the kit keeps nothing between calls (each font has its own FreeType
// instance).
int alfont_init(void);

// Loads a font file. Returns nullptr when the file is missing or unreadable
// (or FreeType cannot start). The size starts at 25 pixels.
ALFONT_FONT *alfont_load_font(const char *filepath);

// Frees a font and its glyph cache. nullptr is ignored.
void alfont_destroy_font(ALFONT_FONT *f);

// Sets the pixel size for all later text in this font. Returns 0 on success.
int alfont_set_font_size(ALFONT_FONT *f, int h);
int alfont_get_font_size(const ALFONT_FONT *f);

// printf-style text with its top-left corner at (x, y). colour comes from
// makecol; background -1 blends onto what is already drawn, anything else
// fills the text's box (text length x line height) first. The formatted text
// is cut at 1023 bytes; each byte is one Latin-1 character.
// A null font or bitmap draws nothing.
void alfont_textprintf_aa_ex(BITMAP *bmp, ALFONT_FONT *f, int x, int y, int color, int background,
                             const char *format, ...) __attribute__((format(printf, 7, 8)));

// Plain-text forms, for callers that already hold the string.
void alfont_textout_aa_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int background);
// Width in pixels of s at the font's current size (advance widths, kerning ignored).
int alfont_text_length(ALFONT_FONT *f, const char *s);
// Height of one line at the current size (ascender - descender).
int alfont_text_height(ALFONT_FONT *f);
