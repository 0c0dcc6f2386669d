// TrueType fonts through SDL_ttf, with a cache of opened fonts, of measured widths and of
// rendered texts (most texts repeat frame after frame, so each is measured and rendered once
// and reused while it is in use).
#include "platform/font.h"

#include "platform/frame_record.h"
#include "platform/screen.h"
#include "platform/screen_native.h"
#include "platform/system.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

// File names are the literals of FontFile, so their addresses tell them apart.
struct TFontKey {
    const char* File;
    int Points;
    bool operator<(const TFontKey& o) const { return std::tie(File, Points) < std::tie(o.File, o.Points); }
};

struct TTextKey {
    TTF_Font* Font;
    uint32_t Color;
    std::string Text;
    bool operator<(const TTextKey& o) const {
        return std::tie(Font, Color, Text) < std::tie(o.Font, o.Color, o.Text);
    }
};

struct TTextPicture {
    SDL_Texture* Texture = nullptr;
    SDL_Renderer* Renderer = nullptr;
    int Width = 0, Height = 0;
    uint64_t LastUsed = 0;
};

std::map<TFontKey, TTF_Font*> Fonts;
std::map<TTextKey, TTextPicture> Texts;
// Widths of texts by font: the race centres its figures every frame.
std::map<TTF_Font*, std::unordered_map<std::string, int>> Widths;
constexpr size_t MaxWidthsPerFont = 4096;
bool Warned = false;

const char* FontFile(const std::string& name, bool bold) {
    if (name == "Verdana") return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    if (name == "Tahoma") return bold ? "DejaVuSansCondensed-Bold.ttf" : "DejaVuSansCondensed.ttf";
    return bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf"; // Arial, and any other face
}

std::string FontFolderCandidate(int which) {
    if (which == 0) return "Fonts/";
    // Beside the program, when it is started from another folder.
    char* base = SDL_GetBasePath();
    std::string folder = base ? std::string(base) + "Fonts/" : std::string();
    SDL_free(base);
    return folder;
}

TTF_Font* OpenFont(const char* file, int points) {
    TFontKey key{file, points};
    auto it = Fonts.find(key);
    if (it != Fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    TTF_Font* font = nullptr;
    for (int which = 0; which < 2 && !font; ++which) {
        std::string folder = FontFolderCandidate(which);
        if (!folder.empty()) font = TTF_OpenFontDPI((folder + file).c_str(), points, 96, 96);
    }
    if (!font && !Warned) {
        // Told once, in the game: without it the player sees menus with names missing.
        Warned = true;
        ShowMessage(std::string("The font ") + file +
                    " is missing from the Fonts folder of the game: names and texts cannot be shown.");
    }
    Fonts[key] = font;
    return font;
}

void PurgeTexts(uint64_t frame) {
    if (Texts.size() < 256) return;
    for (auto it = Texts.begin(); it != Texts.end();) {
        if (frame - it->second.LastUsed > 120) {
            SDL_DestroyTexture(it->second.Texture);
            it = Texts.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

std::string TOmegaFont::FileFor(const std::string& name, bool bold) {
    return FontFile(name, bold);
}

int TOmegaFont::PixelSize(int points) {
    return (points * 96 + 36) / 72;
}

void TOmegaFont::SetFont(const std::string& name, int size, bool bold, uint8_t r, uint8_t g, uint8_t b,
                         uint8_t a) {
    Name = name;
    Size = size;
    Bold = bold;
    Red = r;
    Green = g;
    Blue = b;
    Alpha = a;
}

int TOmegaFont::TextWidth(const std::string& text) {
    TTF_Font* font = OpenFont(FontFile(Name, Bold), Size);
    if (!font || text.empty()) return 0;
    auto& widths = Widths[font];
    auto known = widths.find(text);
    if (known != widths.end()) return known->second;
    int w = 0, h = 0;
    TTF_SizeText(font, text.c_str(), &w, &h);
    if (widths.size() >= MaxWidthsPerFont) widths.clear();
    widths.emplace(text, w);
    return w;
}

int TOmegaFont::TextHeight(const std::string& text) {
    TTF_Font* font = OpenFont(FontFile(Name, Bold), Size);
    if (!font) return 0;
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeText(font, text.c_str(), &w, &h) != 0) h = TTF_FontHeight(font);
    return h;
}

void TOmegaFont::TextOut(int x, int y, const std::string& text) {
    TDrawTimer timer;
    SDL_Renderer* renderer = ActiveRenderer(Screen);
    if (!renderer || text.empty()) return;
    TTF_Font* font = OpenFont(FontFile(Name, Bold), Size);
    if (!font) return;
    uint32_t color = uint32_t(Red) << 24 | uint32_t(Green) << 16 | uint32_t(Blue) << 8 | Alpha;
    TTextKey key{font, color, text};
    TTextPicture& picture = Texts[key];
    if (picture.Texture && picture.Renderer != renderer) {
        SDL_DestroyTexture(picture.Texture);
        picture.Texture = nullptr;
    }
    if (!picture.Texture) {
        // Texts are 8-bit strings: render them as Latin-1, byte by byte.
        SDL_Surface* surface = TTF_RenderText_Blended(font, text.c_str(), SDL_Color{Red, Green, Blue, 255});
        if (!surface) {
            Texts.erase(key);
            return;
        }
        picture.Texture = SDL_CreateTextureFromSurface(renderer, surface);
        picture.Renderer = renderer;
        picture.Width = surface->w;
        picture.Height = surface->h;
        SDL_FreeSurface(surface);
        if (!picture.Texture) {
            Texts.erase(key);
            return;
        }
        SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(picture.Texture, Alpha);
    }
    picture.LastUsed = Screen->FrameCount();
    SDL_Rect dst = {x, y, picture.Width, picture.Height};
    FrameCopy(renderer, picture.Texture, nullptr, &dst);
    PurgeTexts(Screen->FrameCount());
}

void ReleaseTextPictures(SDL_Renderer* renderer) {
    for (auto it = Texts.begin(); it != Texts.end();) {
        if (it->second.Renderer == renderer) {
            if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
            it = Texts.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextPictureCount() {
    return Texts.size();
}

void ReleaseFontCache() {
    // The screens have released their pictures by now: their renderers are gone.
    Texts.clear();
    Widths.clear();
    for (auto& [key, font] : Fonts)
        if (font) TTF_CloseFont(font);
    Fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
}
