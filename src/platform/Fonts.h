#pragma once

#include <functional>
#include <string>

#include "platform/TImageFont.h"

// Rasterises a TrueType font at a pixel size; style 4 smooths the glyphs.
// An empty pointer when the file cannot be loaded.
TImageFontPtr LoadImageFont(const std::string& path, int pixelSize, int style);
// The same a few characters a call, so no frame waits for all of them: the
// file is read here, and each call of the step rasterises the next
// characters. The call that finishes returns true and sets font (empty when
// the file cannot be loaded); until then font is left alone.
using TFontLoadStep = std::function<bool(TImageFontPtr& font)>;
TFontLoadStep LoadImageFontInSteps(const std::string& path, int pixelSize, int style);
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
