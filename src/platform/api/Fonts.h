#pragma once

#include <string>

#include "platform/api/TImageFont.h"

// Rasterises a TrueType font at a pixel size; style 4 smooths the glyphs.
// An empty pointer when the file cannot be loaded.
TImageFontPtr LoadImageFont(const std::string& path, int pixelSize, int style);
// Starts rasterising that font on a worker, so the LoadImageFont that asks for
// it the same way takes it made (waiting for it if need be) and the game thread
// is free meanwhile; a later preload replaces one nobody took. Where threads
// cannot be had (a browser page) it does nothing.
void PreloadImageFont(const std::string& path, int pixelSize, int style);
// An empty pointer selects the built-in font.
int SetImageFont(const TImageFontPtr& font);
// The font in force, never empty (the built-in font when none was set).
TImageFontPtr GetImageFont();
TImageFontPtr BuiltinFont();
// Makes a font ready for drawing now rather than at its first text; an empty
// pointer readies the built-in font.
int PrepareImageFont(const TImageFontPtr& font);
// Unscaled whole pixels in the current font.
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
