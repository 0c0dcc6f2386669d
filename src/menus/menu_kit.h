// TMenuKit: the machinery every menu screen shares, owned by the main form: the one control
// list with its button, text box and bar slots, panels, the cursor and the menu lights, the
// caret and Backspace of text boxes, centred text and the frame pattern.
#pragma once

#include "platform/gui.h"

#include <array>
#include <functional>
#include <string>

class TOmegaScreen;
class TOmegaImageList;
class TOmegaSprite;
class TOmegaFont;
class TCursor;
class TLight;
class TMenuScreen;
class TGameMenuScreen;
struct TKeyState;

class TMenuKit {
  public:
    // The kit works on the form's components; it only keeps references to them.
    TMenuKit(TOmegaScreen& screen, TOmegaImageList& menuImages, TOmegaImageList& raceImages,
             TOmegaSprite& engine, TOmegaGUI& gui, TKeyState& keys);
    TMenuKit(const TMenuKit&) = delete;
    TMenuKit& operator=(const TMenuKit&) = delete;

    // The form's components the screens draw with.
    TOmegaScreen& OmegaScreen1;
    TOmegaImageList& OmegaImageList1; // menu images
    TOmegaImageList& GameImageList;   // race images: panels and buttons of the dialogs over the race
    TOmegaSprite& OmegaSprite1;
    TOmegaGUI& OmegaGUI1;
    TKeyState& Keys;

    // The one control list of the menus and its slots: up to eight buttons, one text box, one bar.
    TOmegaGUIList GUI2;
    std::array<TOmegaButton*, 8> Buttons{};
    TOmegaEdit* Edit = nullptr;
    TOmegaScrollBar* Bar = nullptr;
    TCursor* Cursor = nullptr;
    std::array<TLight*, 2> Lights{}; // the two most recent menu lights
    int CaretTicks = 0;

    // Creates the cursor, once at start-up; it lives for the whole run.
    void CreateCursor();
    // Creates the two menu lights (keeping them as the two most recent lights).
    void CreateLights();

    // Starts building controls: hover state reset, the list named "GUI2" and brought to the front.
    void BeginControls();
    // Puts a button into a slot: image frame 0 at rest, frame 1 under the mouse, sized by its tile.
    TOmegaButton* AddButton(int slot, const std::string& name, TOmegaImageList& images,
                            const std::string& image, int left, int top, std::function<void()> click);
    // Finishes building: the control under the mouse shows its hover frame at once.
    void EndControls() { OmegaGUI1.UpdateHover(); }
    // The controls of a yes/no question: its two buttons on one row, and nothing else. Over the
    // menus "b_yes" (slot 0) and "b_no" (slot 1) come from the menu images; over the race
    // "b_no1" (slot 0) and "b_yes1" (slot 1) from the race images. The send-score screen has
    // always named both of its buttons "0", so the yes button's name can be given.
    enum class TYesNoOver { Menus, Race };
    void BuildYesNo(TYesNoOver over, int yesX, int noX, int y, std::function<void()> yes,
                    std::function<void()> no, const char* raceYesName = "1");
    // Takes the focus from the text box and frees every control of the list.
    void FreeControls();
    // The usual end of a screen: its controls freed, its panel killed, dead sprites freed.
    void CloseScreen(TMenuScreen*& panel);
    // A disabled button is invisible and cannot be clicked; screens draw its frame 2 themselves.
    void SetButtonAvailable(int slot, bool available);
    TMenuScreen* CreatePanel(bool visible, int alpha, const std::string& name, const std::string& image,
                             int z, int y = 164, int x = 166);
    TGameMenuScreen* CreateGamePanel(bool visible, int alpha, const std::string& name,
                                     const std::string& image, int z, int y = 164, int x = 166);
    // Marks a sprite dead and forgets it.
    template <class T> void Kill(T*& sprite) {
        if (sprite) sprite->Dead();
        sprite = nullptr;
    }
    // Draws a frame of a named image unscaled at full colour.
    void DrawImage(TOmegaImageList& images, const std::string& name, int frame, int x, int y);
    // Writes a text centred at x (x minus half its width) with its top at y.
    void WriteCentred(TOmegaFont& font, int x, int y, const std::string& text);
    // The text box's caret: always after the text, blinking "_" for 31 ticks and nothing for 32.
    void CaretStep();
    // Backspace released: removes the text box's last character.
    void BackspaceStep();
    // The cursor once more, on top of everything a screen drew itself.
    void DrawCursor();
    // Frame pattern: clear to opaque black and begin the scene; end the scene and present.
    void BeginFrame();
    void EndFrame();
};
