// TOmegaFont: TrueType text on the screen. A font is a face name, a size in points (counted
// at 96 dots per inch, so 12 points are 16 pixels), bold or not, and a colour. The game's
// face names map to free fonts with close metrics shipped in the game folder (docs/fonts.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TOmegaScreen;

class TOmegaFont {
  public:
    explicit TOmegaFont(TOmegaScreen* screen) : Screen(screen) {}

    // Sets face, size, weight and colour at once, as every screen does.
    void SetFont(const std::string& name, int size, bool bold, uint8_t r, uint8_t g, uint8_t b,
                 uint8_t a = 255);

    std::string Name = "Arial";
    int Size = 10;
    bool Bold = false;
    uint8_t Red = 255, Green = 255, Blue = 255, Alpha = 255;

    // Measured size of a text in pixels (0 when no font file can be found).
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    // Draws the text with its top-left corner at (x, y).
    void TextOut(int x, int y, const std::string& text);

    // The font file a face maps to ("Arial" bold -> "LiberationSans-Bold.ttf").
    static std::string FileFor(const std::string& name, bool bold);
    // Pixel height of a size in points at 96 dots per inch.
    static int PixelSize(int points);

  private:
    TOmegaScreen* Screen;
};

struct SDL_Renderer;

// Frees the text pictures drawn with a renderer. The screen calls it before destroying its
// renderer, which frees every texture of its own: a picture kept past that would point at freed
// memory.
void ReleaseTextPictures(SDL_Renderer* renderer);
// Text pictures held in the cache (for the tests).
size_t TextPictureCount();
// Frees every cached font (at shutdown, after the screens).
void ReleaseFontCache();
