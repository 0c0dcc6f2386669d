// The menu controls: a bitmap font for text boxes, buttons, one-line text boxes and a bar,
// kept in a control list that the GUI draws and feeds with the mouse and typed text.
// A click is a left press and release over the same visible, enabled control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOmegaScreen;
class TOmegaImageItem;
class TOmegaFont;

// A font of single-byte characters from FirstChar to LastChar, built from a TrueType face.
// Its size is the height of a character cell in pixels.
class TOmegaBitmapFont {
  public:
    explicit TOmegaBitmapFont(TOmegaScreen* screen);
    ~TOmegaBitmapFont();
    void Build(const std::string& face, int size, bool bold, uint8_t r, uint8_t g, uint8_t b,
               int firstChar = 32, int lastChar = 126);
    bool HasChar(unsigned char c) const { return c >= FirstChar && c <= LastChar; }
    int TextWidth(const std::string& text) const;
    int Height() const;
    void TextOut(int x, int y, const std::string& text, uint8_t r, uint8_t g, uint8_t b) const;
    uint8_t Red = 255, Green = 255, Blue = 255;

  private:
    std::unique_ptr<TOmegaFont> Font;
    int FirstChar = 32, LastChar = 126;
};

// A control of a list: its rectangle, whether it shows and takes clicks, and what a click does.
class TOmegaGUIControl {
  public:
    virtual ~TOmegaGUIControl() = default;
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    std::function<void()> OnClick;
    // The mouse is over the control: inside its rectangle, edges included.
    bool Contains(int x, int y) const {
        return x >= Left && x <= Left + Width && y >= Top && y <= Top + Height;
    }
    bool Usable() const { return Visible && Enabled; }
    virtual void Draw(bool hovered, bool pressed) = 0;
};

// A button drawn as a picture, another under the mouse.
class TOmegaButton : public TOmegaGUIControl {
  public:
    std::string Caption;              // never shown by the game
    uint32_t TextColor = 0x000000FF;  // RGBA
    TOmegaImageItem* Image = nullptr; // at rest
    int ImageIndex = 0;
    TOmegaImageItem* OverImage = nullptr; // under the mouse
    int OverIndex = 1;
    void Draw(bool hovered, bool pressed) override;
};

// A one-line text box that takes typed characters while it has the focus.
class TOmegaEdit : public TOmegaGUIControl {
  public:
    explicit TOmegaEdit(const TOmegaBitmapFont& font) : Font(font) {}
    TOmegaImageItem* Background = nullptr;
    std::string Text;
    int MaxLength = 12;
    int LeftMargin = 3;
    std::string CaretText = ".";
    int CaretPos = 1;
    uint8_t TextRed = 255, TextGreen = 255, TextBlue = 255;
    bool Focused = false;
    // Appends the characters the font has, while the text is shorter than MaxLength.
    void Type(const std::string& chars);
    void Draw(bool hovered, bool pressed) override;

  private:
    const TOmegaBitmapFont& Font;
};

// A horizontal bar; its picture is drawn by the screen that owns it.
class TOmegaScrollBar : public TOmegaGUIControl {
  public:
    int Min = 0, Max = 0, Position = 0;
    // The value of the cell under x when the bar is split into equal cells of `cellWidth`.
    void ClickAt(int x, int cellWidth);
    std::function<void(TOmegaScrollBar&)> OnDraw;
    void Draw(bool hovered, bool pressed) override;
};

// The controls of one screen, owned by the list.
class TOmegaGUIList {
  public:
    std::string Name;
    TOmegaButton* AddButton();
    TOmegaEdit* AddEdit(const TOmegaBitmapFont& font);
    TOmegaScrollBar* AddScrollBar();
    void Clear() { Controls.clear(); }
    int Count() const { return int(Controls.size()); }
    TOmegaGUIControl* Items(int i) const {
        return i >= 0 && i < Count() ? Controls[size_t(i)].get() : nullptr;
    }

  private:
    std::vector<std::unique_ptr<TOmegaGUIControl>> Controls;
};

// Draws the front control list and feeds it the mouse and typed text.
class TOmegaGUI {
  public:
    explicit TOmegaGUI(TOmegaScreen* screen);
    ~TOmegaGUI();

    TOmegaBitmapFont Font;
    TOmegaGUIList* List = nullptr; // the list in front: the one drawn and fed

    // The mouse, in virtual-screen coordinates. Off, the GUI ignores the mouse altogether.
    void SetMouseEnabled(bool enabled) { MouseEnabled = enabled; }
    void MouseMove(int x, int y);
    void MouseDown(int button, int x, int y);
    void MouseUp(int button, int x, int y);
    // Typed characters go to the focused text box only.
    void TextInput(const std::string& chars);

    // Forgets the control under the mouse and any press under way.
    void ResetHover();
    // Finds the control under the mouse again (after a screen is built).
    void UpdateHover();
    // Draws every visible control of the front list.
    void Draw();

    // Gives a text box the keyboard focus (nullptr takes it away).
    void SetFocus(TOmegaEdit* edit);
    TOmegaEdit* Focused() const { return FocusedEdit; }
    // Takes the focus away and frees every control of the front list.
    void ClearList();

  private:
    TOmegaGUIControl* Hit(int x, int y) const;
    bool MouseEnabled = true;
    int MouseX = 0, MouseY = 0;
    bool LeftDown = false;
    TOmegaGUIControl* Hovered = nullptr;
    TOmegaGUIControl* Pressed = nullptr;
    TOmegaEdit* FocusedEdit = nullptr;
};
