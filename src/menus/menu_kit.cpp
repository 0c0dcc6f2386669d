// The menu kit (see menu_kit.h).
#include "menus/menu_kit.h"

#include "menus/menu_sprites.h"
#include "platform/font.h"
#include "platform/image_list.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "shell/key_state.h"

TMenuKit::TMenuKit(TOmegaScreen& screen, TOmegaImageList& menuImages, TOmegaImageList& raceImages,
                   TOmegaSprite& engine, TOmegaGUI& gui, TKeyState& keys)
    : OmegaScreen1(screen), OmegaImageList1(menuImages), GameImageList(raceImages), OmegaSprite1(engine),
      OmegaGUI1(gui), Keys(keys) {}

void TMenuKit::CreateCursor() {
    // The cursor is spawned into the sprite engine with the other sprites; the pointer is kept so
    // DrawCursor can draw it again last.
    Cursor = OmegaSprite1.Spawn<TCursor>(OmegaImageList1);
}

void TMenuKit::CreateLights() {
    // Kind 0 and kind 1 pick each light's tile and place; calling this again overwrites both
    // pointers with new lights.
    Lights[0] = OmegaSprite1.Spawn<TLight>(OmegaImageList1, 0);
    Lights[1] = OmegaSprite1.Spawn<TLight>(OmegaImageList1, 1);
}

void TMenuKit::BeginControls() {
    OmegaGUI1.ResetHover();
    GUI2.Name = "GUI2";
    OmegaGUI1.List = &GUI2;
}

TOmegaButton* TMenuKit::AddButton(int slot, const std::string& name, TOmegaImageList& images,
                                  const std::string& image, int left, int top, std::function<void()> click) {
    // Same steps as the form's AddButton: a missing image gives a zero-sized button, and a slot
    // outside 0..7 leaves the button out of Buttons.
    TOmegaButton* button = GUI2.AddButton();
    button->Name = name;
    TOmegaImageItem* item = images.Find(image);
    button->Image = button->OverImage = item;
    button->ImageIndex = 0;
    button->OverIndex = 1;
    button->Width = item ? item->PatternWidth() : 0;
    button->Height = item ? item->PatternHeight() : 0;
    button->Left = left;
    button->Top = top;
    button->OnClick = std::move(click);
    if (slot >= 0 && slot < int(Buttons.size())) Buttons[size_t(slot)] = button;
    return button;
}

void TMenuKit::BuildYesNo(TYesNoOver over, int yesX, int noX, int y, std::function<void()> yes,
                          std::function<void()> no, const char* raceYesName) {
    BeginControls();
    // Over the menus the slots follow the buttons' order, yes in slot 0 and no in slot 1, both
    // from the menu images.
    if (over == TYesNoOver::Menus) {
        AddButton(0, "0", OmegaImageList1, "b_yes", yesX, y, std::move(yes));
        AddButton(1, "1", OmegaImageList1, "b_no", noX, y, std::move(no));
    } else {
        // Over the race the order flips: slot 0 holds "b_no1" and slot 1 the yes button, whose
        // name comes from raceYesName.
        AddButton(0, "0", GameImageList, "b_no1", noX, y, std::move(no));
        AddButton(1, raceYesName, GameImageList, "b_yes1", yesX, y, std::move(yes));
    }
    // Called only after both buttons exist, so whichever one is under the mouse gets its hover
    // frame at once.
    EndControls();
}

void TMenuKit::FreeControls() {
    OmegaGUI1.ClearList();
    Buttons.fill(nullptr);
    Edit = nullptr;
    Bar = nullptr;
}

void TMenuKit::CloseScreen(TMenuScreen*& panel) {
    // Controls first, then the panel is marked dead and nulled by Kill, and DeadClear frees every
    // dead sprite.
    FreeControls();
    Kill(panel);
    OmegaSprite1.DeadClear();
}

void TMenuKit::SetButtonAvailable(int slot, bool available) {
    // A slot out of range or still empty is skipped.
    if (TOmegaButton* b = slot >= 0 && slot < int(Buttons.size()) ? Buttons[size_t(slot)] : nullptr) {
        b->Visible = available;
        b->Enabled = available;
    }
}

TMenuScreen* TMenuKit::CreatePanel(bool visible, int alpha, const std::string& name, const std::string& image,
                                   int z, int y, int x) {
    return OmegaSprite1.Spawn<TMenuScreen>(OmegaImageList1, visible, alpha, name, image, z, y, x);
}

TGameMenuScreen* TMenuKit::CreateGamePanel(bool visible, int alpha, const std::string& name,
                                           const std::string& image, int z, int y, int x) {
    return OmegaSprite1.Spawn<TGameMenuScreen>(GameImageList, visible, alpha, name, image, z, y, x);
}

void TMenuKit::DrawImage(TOmegaImageList& images, const std::string& name, int frame, int x, int y) {
    if (TOmegaImageItem* item = images.Find(name)) item->Draw(frame, x, y);
}

void TMenuKit::WriteCentred(TOmegaFont& font, int x, int y, const std::string& text) {
    // Integer halving: a text 81 pixels wide at x 400 starts at 360.
    font.TextOut(x - font.TextWidth(text) / 2, y, text);
}

void TMenuKit::CaretStep() {
    if (!Edit) return;
    // One past the text length keeps the caret behind the last character.
    Edit->CaretPos = int(Edit->Text.size()) + 1;
    // Traced from CaretTicks 0: ticks 0, 31 and 62 are multiples of 31 and clear the caret; 63 is
    // not, so it reaches the second test, shows "_" and restarts the count at 0, then 1. "_"
    // therefore lasts through ticks 1 to 30, and nothing from 31 to 62.
    if (CaretTicks % 31 == 0) {
        Edit->CaretText.clear();
    } else if (CaretTicks % 63 == 0) {
        Edit->CaretText = "_";
        CaretTicks = 0;
    }
    ++CaretTicks;
}

void TMenuKit::BackspaceStep() {
    // Only a Backspace release reported by Keys removes a character; a missing or empty text box
    // is left alone.
    if (!Keys.TakeReleased(vk::Back)) return;
    if (Edit && !Edit->Text.empty()) Edit->Text.pop_back();
}

void TMenuKit::DrawCursor() {
    if (Cursor) Cursor->Draw();
}

void TMenuKit::BeginFrame() {
    // Clearing to opaque black before BeginScene hides the previous frame; EndFrame closes the
    // scene and presents it.
    OmegaScreen1.Clear(0, 0, 0, 255);
    OmegaScreen1.BeginScene();
}

void TMenuKit::EndFrame() {
    OmegaScreen1.EndScene();
    OmegaScreen1.Present();
}
