// What every menu screen shares, as operations of the main form: building and freeing the
// controls, panels, the caret and Backspace of text boxes, centred text and the cursor.
#include "menus/menu_sprites.h"
#include "shell/unit_pr.h"

void TForm1::BeginControls() {
    // Clears the hover state left by the previous screen, then points the GUI at GUI2, so every
    // control added before EndControls goes into that one list.
    OmegaGUI1.ResetHover();
    GUI2.Name = "GUI2";
    OmegaGUI1.List = &GUI2;
}

TOmegaButton* TForm1::AddButton(int slot, const std::string& name, TOmegaImageList& images,
                                const std::string& image, int left, int top, std::function<void()> click) {
    TOmegaButton* button = GUI2.AddButton();
    button->Name = name;
    // A missing image gives a null item, and the button then gets zero width and height; rest and
    // hover share this one tile, as frames 0 and 1.
    TOmegaImageItem* item = images.Find(image);
    button->Image = button->OverImage = item;
    button->ImageIndex = 0;
    button->OverIndex = 1;
    button->Width = item ? item->PatternWidth() : 0;
    button->Height = item ? item->PatternHeight() : 0;
    button->Left = left;
    button->Top = top;
    button->OnClick = std::move(click);
    // A slot outside 0..Buttons.size()-1, such as -1, still adds the button to the list, but no
    // slot keeps it, so SetButtonAvailable cannot reach it later.
    if (slot >= 0 && slot < int(Buttons.size())) Buttons[size_t(slot)] = button;
    return button;
}

void TForm1::FreeControls() {
    OmegaGUI1.ClearList();
    // The slots are emptied along with the list, so no slot keeps a pointer to a control that is
    // gone.
    Buttons.fill(nullptr);
    Edit = nullptr;
    Bar = nullptr;
}

void TForm1::CloseScreen(TMenuScreen*& panel) {
    FreeControls();
    // The order matters: the controls go first, the panel is only marked dead, and DeadClear then
    // frees every sprite marked dead.
    Kill(panel);
    OmegaSprite1.DeadClear();
}

void TForm1::SetButtonAvailable(int slot, bool available) {
    // A slot out of range or never filled is skipped.
    if (TOmegaButton* b = slot >= 0 && slot < int(Buttons.size()) ? Buttons[size_t(slot)] : nullptr) {
        b->Visible = available;
        b->Enabled = available;
    }
}

TMenuScreen* TForm1::CreatePanel(bool visible, int alpha, const std::string& name, const std::string& image,
                                 int z, int y, int x) {
    return OmegaSprite1.Spawn<TMenuScreen>(OmegaImageList1, visible, alpha, name, image, z, y, x);
}

TGameMenuScreen* TForm1::CreateGamePanel(bool visible, int alpha, const std::string& name,
                                         const std::string& image, int z, int y, int x) {
    return OmegaSprite1.Spawn<TGameMenuScreen>(GameImageList, visible, alpha, name, image, z, y, x);
}

void TForm1::DrawImage(TOmegaImageList& images, const std::string& name, int frame, int x, int y) {
    if (TOmegaImageItem* item = images.Find(name)) item->Draw(frame, x, y);
}

void TForm1::WriteCentred(TOmegaFont& font, int x, int y, const std::string& text) {
    // Integer halving: a text 81 pixels wide written at x 400 starts at 360.
    font.TextOut(x - font.TextWidth(text) / 2, y, text);
}

void TForm1::CaretStep() {
    if (!Edit) return;
    // One past the text length keeps the caret behind the last character after typing or deleting.
    Edit->CaretPos = int(Edit->Text.size()) + 1;
    if (CaretTicks % 31 == 0) {
        Edit->CaretText.clear();
    } else if (CaretTicks % 63 == 0) {
        Edit->CaretText = "_";
        CaretTicks = 0;
    }
    ++CaretTicks;
}

void TForm1::BackspaceStep() {
    // Nothing happens unless a release of key code 8 is taken from the form; an empty or missing
    // text box is left as it is.
    if (!TakeReleased(8)) return;
    if (Edit && !Edit->Text.empty()) Edit->Text.pop_back();
}

void TForm1::DrawCursor() {
    if (Cursor) Cursor->Draw();
}
