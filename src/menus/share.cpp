// The exit promotion screen (see share.h): loading the page's pictures, drawing it with its
// countdown, and the clicks on its buttons.
#include "menus/share.h"

#include "menus/menu_sprites.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/unit_pr.h"

#include <cmath>
#include <cstdio>

namespace {
// A page file over 1 << 20 bytes (1,048,576) is not read, so the page is left invalid, like a
// missing file.
constexpr size_t MaxPromoFileBytes = 1 << 20;
} // namespace

TShareScreen::TShareScreen(TForm1& form) : Form(form), Kit(form.Kit) {
    Form.States.Register(gsShareScreen, {[this] { Enter(); }, [this] { Tick(); }, nullptr});
}

void TShareScreen::ReadConfig(const std::string& path) {
    std::string text, error;
    // A missing, unreadable or too large file gives a default page marked invalid, and Enter then
    // closes the window at once.
    if (!FileExists(path) || !ReadWholeFile(path, text, error, MaxPromoFileBytes)) {
        Page = TPromoPage();
        Page.Valid = false;
        return;
    }
    Page = ParsePromoPage(text, [](const std::string& file) { return FileExists(file); });
    if (!Page.Valid) return;
    // LoadPicture clears Page.Valid on any failure, but every picture is still tried; Pictures is
    // kept in button order so that Tick can pair them by index.
    Background = LoadPicture(Page.BackgroundFile);
    Pictures.clear();
    for (TShareButton& b : Page.Buttons)
        Pictures.push_back({LoadPicture(b.RestFile), LoadPicture(b.HoverFile), LoadPicture(b.InactiveFile)});
    if (!Page.Valid) {
        // A picture that cannot be decoded: show no page rather than a broken one.
        Form.ShareList.Clear();
        Page.Buttons.clear();
        Pictures.clear();
        Background = nullptr;
        return;
    }
    Form.ShareList.Prepare();
    // The last button is the one whose rest height sizes the countdown font when the page gives no
    // font size.
    const TShareButton& exitButton = Page.Buttons.back();
    if (Page.SizeGiven) {
        Form.OmegaFont4.SetFont("Verdana", Page.FontSize, false, uint8_t(Page.Color1), uint8_t(Page.Color2),
                                uint8_t(Page.Color3));
    } else {
        // For example, a rest height of 45 gives lround(27.0) = 27.
        int size = int(std::lround(0.6 * exitButton.RestHeight));
        Form.OmegaFont4.SetFont("Verdana", size, false, uint8_t(Page.Color1), uint8_t(Page.Color3),
                                uint8_t(Page.Color2));
    }
}

TOmegaImageItem* TShareScreen::LoadPicture(const std::string& file) {
    // A file used by several buttons is loaded into the list only once and then found again by its
    // name.
    if (TOmegaImageItem* item = Form.ShareList.Find(file)) return item;
    if (!Form.ShareList.AddFromFile(file, file)) {
        std::fprintf(stderr, "vorlatch: the promotion picture %s cannot be loaded\n", file.c_str());
        Page.Valid = false;
        return nullptr;
    }
    return Form.ShareList.Find(file);
}

void TShareScreen::Enter() {
    Form.GameState = gsShareScreen;
    Form.OmegaScreen1.ShowSystemCursor(true);
    Kit.OmegaGUI1.SetMouseEnabled(false);
    // An invalid page shows nothing: the countdown is zeroed and the window closes.
    if (!Page.Valid) {
        Page.Countdown = 0;
        Form.Close();
    }
}

void TShareScreen::Tick() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // The countdown drops by one each tick and stops at 0.
    if (Page.Countdown > 0) --Page.Countdown;
    k.BeginFrame();
    // The mouse arrives in virtual-screen coordinates, so the hit rectangles are tested there.
    int x = f.App.MouseX(), y = f.App.MouseY();
    for (TShareButton& b : Page.Buttons)
        b.Hovered = b.RestX <= x && x <= b.RestX + b.RestWidth && b.RestY <= y && y <= b.RestY + b.RestHeight;
    if (Background) Background->Draw(0, 0, 0);
    for (size_t i = 0; i < Page.Buttons.size() && i < Pictures.size(); ++i) {
        const TShareButton& b = Page.Buttons[i];
        const TButtonPictures& p = Pictures[i];
        if (!b.Shown) continue;
        if (!b.Active) {
            if (p.Inactive) p.Inactive->Draw(0, b.InactiveX, b.InactiveY);
        } else if (b.Hovered) {
            if (p.Hover) p.Hover->Draw(0, b.HoverX, b.HoverY);
        } else if (p.Rest) {
            p.Rest->Draw(0, b.RestX, b.RestY);
        }
    }
    // When the countdown reaches 0, every button whose action is "exit" becomes active.
    if (Page.Countdown == 0) {
        for (TShareButton& b : Page.Buttons)
            if (b.Action == "exit") b.Active = true;
    } else {
        // The number steps every 100 ticks: a countdown of 250 gives (25 + 1) / 10 + 1 = 3, and 90
        // gives 2, while 1 to 89 give 1.
        std::string number = std::to_string(((Page.Countdown / 10) + 1) / 10 + 1);
        int w = f.OmegaFont4.TextWidth(number), h = f.OmegaFont4.TextHeight(number);
        f.OmegaFont4.TextOut(int(std::lround(Page.CentreX - w / 2.0)),
                             int(std::lround(Page.CentreY - h / 2.0)), number);
    }
    // The cursor is drawn after the page so that it stays on top.
    if (k.Cursor) {
        k.Cursor->DoMove(0);
        k.Cursor->Draw();
    }
    k.EndFrame();
}

void TShareScreen::Click(int, int) {
    // Copy: closing ends the program, and opening files must not see a changed list.
    std::vector<TShareButton> buttons = Page.Buttons;
    for (const TShareButton& b : buttons) {
        if (!b.Hovered) continue;
        // "exit" closes the window; any other action is taken as a path and is opened only when
        // that file exists.
        if (b.Action == "exit")
            Form.Close();
        else if (FileExists(b.Action))
            ShellOpen(b.Action);
    }
}
