// Menu controls (see gui.h).
#include "platform/gui.h"

#include "platform/app.h"
#include "platform/font.h"
#include "platform/image_list.h"

#include <algorithm>

// Builds the TrueType font the bitmap font draws through and owns it until destruction.
TOmegaBitmapFont::TOmegaBitmapFont(TOmegaScreen* screen) : Font(std::make_unique<TOmegaFont>(screen)) {}

TOmegaBitmapFont::~TOmegaBitmapFont() = default;

// The pixel size becomes points rounded to nearest, never below 1: size 16 gives (1152+48)/96 =
// 12, size 10 gives 768/96 = 8.
void TOmegaBitmapFont::Build(const std::string& face, int size, bool bold, uint8_t r, uint8_t g, uint8_t b,
                             int firstChar, int lastChar) {
    // The cell height is `size` pixels; the TrueType font counts points at 96 per inch.
    Font->SetFont(face, std::max(1, (size * 72 + 48) / 96), bold, r, g, b);
    // Kept as the font's colour of record; TextOut takes its colour from its own arguments
    // instead.
    Red = r;
    Green = g;
    Blue = b;
    // These bounds drive HasChar, which TOmegaEdit::Type uses to drop characters outside them.
    FirstChar = firstChar;
    LastChar = lastChar;
}

int TOmegaBitmapFont::TextWidth(const std::string& text) const {
    return Font->TextWidth(text);
}

// The height is what the TrueType font measures for an empty string, not the size passed to Build.
int TOmegaBitmapFont::Height() const {
    return Font->TextHeight(std::string());
}

// The shared font's colour is overwritten on every call, so each caller passes the colour it
// wants.
void TOmegaBitmapFont::TextOut(int x, int y, const std::string& text, uint8_t r, uint8_t g, uint8_t b) const {
    Font->Red = r;
    Font->Green = g;
    Font->Blue = b;
    Font->TextOut(x, y, text);
}

void TOmegaButton::Draw(bool hovered, bool pressed) {
    // Held down over it, a button shows its rest picture: there is no pressed picture.
    if (hovered && !pressed && OverImage)
        OverImage->Draw(OverIndex, Left, Top);
    else if (Image)
        Image->Draw(ImageIndex, Left, Top);
}

// Bytes are read as unsigned so those above 127 compare right with the range; with MaxLength 12
// and 11 characters held, typing "ab" keeps only 'a'.
void TOmegaEdit::Type(const std::string& chars) {
    for (unsigned char c : chars)
        if (int(Text.size()) < MaxLength && Font.HasChar(c)) Text += char(c);
}

// Text is centred vertically: a box 20 high with a font 12 high draws at Top + 4.
void TOmegaEdit::Draw(bool, bool) {
    if (Background) Background->Draw(0, Left, Top);
    std::string shown = Focused ? Text + CaretText : Text;
    if (shown.empty()) return;
    int y = Top + (Height - Font.Height()) / 2;
    Font.TextOut(Left + LeftMargin, y, shown, TextRed, TextGreen, TextBlue);
}

// With Left 100 and cells 10 wide, x = 135 gives cell 3; left of the bar gives Min, and the result
// is clamped to Min..Max. A cell width of zero or less leaves Position unchanged.
void TOmegaScrollBar::ClickAt(int x, int cellWidth) {
    if (cellWidth <= 0) return;
    int cell = x - Left;
    Position = std::clamp(cell < 0 ? Min : cell / cellWidth, Min, Max);
}

void TOmegaScrollBar::Draw(bool, bool) {
    if (OnDraw) OnDraw(*this);
}

// The list owns the control; the pointer returned stays valid until Clear.
TOmegaButton* TOmegaGUIList::AddButton() {
    Controls.push_back(std::make_unique<TOmegaButton>());
    return static_cast<TOmegaButton*>(Controls.back().get());
}

TOmegaEdit* TOmegaGUIList::AddEdit(const TOmegaBitmapFont& font) {
    Controls.push_back(std::make_unique<TOmegaEdit>(font));
    return static_cast<TOmegaEdit*>(Controls.back().get());
}

TOmegaScrollBar* TOmegaGUIList::AddScrollBar() {
    Controls.push_back(std::make_unique<TOmegaScrollBar>());
    return static_cast<TOmegaScrollBar*>(Controls.back().get());
}

TOmegaGUI::TOmegaGUI(TOmegaScreen* screen) : Font(screen) {}

TOmegaGUI::~TOmegaGUI() = default;

// Hidden or disabled controls are passed over, so one beneath them can still be hit.
TOmegaGUIControl* TOmegaGUI::Hit(int x, int y) const {
    if (!List) return nullptr;
    // The last control added lies on top.
    for (int i = List->Count() - 1; i >= 0; --i) {
        TOmegaGUIControl* c = List->Items(i);
        if (c->Usable() && c->Contains(x, y)) return c;
    }
    return nullptr;
}

void TOmegaGUI::MouseMove(int x, int y) {
    MouseX = x;
    MouseY = y;
    if (MouseEnabled) Hovered = Hit(x, y);
}

void TOmegaGUI::MouseDown(int button, int x, int y) {
    MouseMove(x, y);
    if (!MouseEnabled || button != 1) return;
    LeftDown = true;
    Pressed = Hovered;
}

// A click needs the release over the same control the press began on; LeftDown clears even when
// the mouse is off.
void TOmegaGUI::MouseUp(int button, int x, int y) {
    MouseMove(x, y);
    if (button != 1) return;
    LeftDown = false;
    TOmegaGUIControl* pressed = Pressed;
    Pressed = nullptr;
    if (!MouseEnabled || !pressed || pressed != Hit(x, y)) return;
    if (auto* edit = dynamic_cast<TOmegaEdit*>(pressed)) SetFocus(edit);
    // The handler may rebuild the whole screen: copy it before calling.
    std::function<void()> click = pressed->OnClick;
    if (click) click();
}

void TOmegaGUI::TextInput(const std::string& chars) {
    if (FocusedEdit) FocusedEdit->Type(chars);
}

void TOmegaGUI::ResetHover() {
    Hovered = nullptr;
    Pressed = nullptr;
}

void TOmegaGUI::UpdateHover() {
    Hovered = MouseEnabled ? Hit(MouseX, MouseY) : nullptr;
}

void TOmegaGUI::Draw() {
    if (!List) return;
    for (int i = 0; i < List->Count(); ++i) {
        TOmegaGUIControl* c = List->Items(i);
        if (!c->Visible) continue;
        bool hovered = c == Hovered && c->Usable();
        c->Draw(hovered, hovered && LeftDown);
    }
}

// Setting the same box again returns early, so text input is not restarted.
void TOmegaGUI::SetFocus(TOmegaEdit* edit) {
    if (FocusedEdit == edit) return;
    if (FocusedEdit) FocusedEdit->Focused = false;
    FocusedEdit = edit;
    if (edit) edit->Focused = true;
    if (TApplication* app = Application()) {
        if (edit)
            app->StartTextInput();
        else
            app->StopTextInput();
    }
}

// Focus and the hover and press pointers are dropped before the controls they point into are
// freed.
void TOmegaGUI::ClearList() {
    SetFocus(nullptr);
    Hovered = nullptr;
    Pressed = nullptr;
    if (List) List->Clear();
}
