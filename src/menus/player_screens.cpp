// The player screens (see player_screens.h).
#include "menus/player_screens.h"

#include "menus/menu_sprites.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/system.h"
#include "shell/unit_pr.h"
#include "world/z_layers.h"

TChooseLine::TChooseLine(TOmegaSprite* engine, TOmegaImageList& images, const int& selectedRow)
    : TSprite(engine), SelectedRow(selectedRow) {
    // The line starts at the first row, at (259, 222), on the choose-line Z layer.
    SetImage(images.Find("chooseline"));
    SetName("chooseline");
    SetPatternIndex(0);
    SetX(259);
    SetY(222);
    SetZ(zl::ChooseLine);
    // The starting brightness is random, from 100 upward, so the pulse can begin at any point.
    SetAlpha(100 + Random(100));
}

void TChooseLine::DoMove(int) {
    // SelectedRow is read through the reference each step, so the line follows the selection: row
    // 2 gives Y 248, matching the names written at 222 + 13 × row.
    SetY(float(222 + 13 * SelectedRow));
    // Falling (Step <= 0), alpha drops by Step until it is 100 or less; then Step becomes 5 and
    // the second test raises it in the same call. Rising stops at 250 or more with Step -5, so
    // alpha swings between about 100 and 250 in fives.
    if (Step <= 0) {
        if (Alpha <= 100)
            Step = 5;
        else
            SetAlpha(Alpha + Step);
    }
    if (Step > 0) {
        if (Alpha >= 250)
            Step = -5;
        else
            SetAlpha(Alpha + Step);
    }
}

TPlayerScreens::TPlayerScreens(TForm1& form) : Form(form), Kit(form.Kit) {
    // Four states are registered, each with its own Enter, Tick and Leave.
    Form.States.Register(gsAddPlayer, {[this] { EnterAddPlayer(); }, [this] { TickAddPlayer(); },
                                       [this] { LeaveAddPlayer(); }});
    Form.States.Register(gsChangePlayer, {[this] { EnterChangePlayer(); }, [this] { TickChangePlayer(); },
                                          [this] { LeaveChangePlayer(); }});
    Form.States.Register(gsAddPlayerFromList, {[this] { EnterAddFromList(); }, [this] { TickAddFromList(); },
                                               [this] { LeaveAddFromList(); }});
    Form.States.Register(gsDeletePlayer, {[this] { EnterDeletePlayer(); }, [this] { TickDeletePlayer(); },
                                          [this] { LeaveDeletePlayer(); }});
}

std::string TPlayerScreens::CleanName(const std::string& text) {
    // Only spaces are trimmed: "  Ann " becomes "Ann", and an empty or all-space text gives an
    // empty string, which callers reject.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool TPlayerScreens::RefusedName(const std::string& name) {
    // Returns true after showing the refusal when the name ends with "%"; any other name passes.
    if (!EndsWithPercent(name)) return false;
    ShowMessage(TrailingPercentRefusal("A name"));
    return true;
}

void TPlayerScreens::BuildNameBox(uint8_t r, uint8_t g, uint8_t b, const std::string& text) {
    TMenuKit& k = Kit;
    // The font is built in the box's colour at size 28 before AddEdit takes it.
    k.OmegaGUI1.Font.Build("Verdana", 28, false, r, g, b);
    k.Edit = k.GUI2.AddEdit(k.OmegaGUI1.Font);
    k.Edit->Name = "e_name";
    k.Edit->Background = k.OmegaImageList1.Find("e_name");
    k.Edit->Left = 280;
    k.Edit->Top = 260;
    k.Edit->Width = k.Edit->Background ? k.Edit->Background->PatternWidth() : 250;
    k.Edit->Height = k.Edit->Background ? k.Edit->Background->PatternHeight() : 31;
    k.Edit->MaxLength = 12;
    k.Edit->LeftMargin = 3;
    k.Edit->CaretText = ".";
    k.Edit->TextRed = r, k.Edit->TextGreen = g, k.Edit->TextBlue = b;
    k.Edit->Text = text;
    // Typing goes straight into the box, as if it had been clicked.
    k.OmegaGUI1.SetFocus(k.Edit);
}

// gsAddPlayer: the first player.

void TPlayerScreens::EnterAddPlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsAddPlayer;
    k.BeginControls();
    k.AddButton(0, "0", k.OmegaImageList1, "b_add", 354, 363, [this] { AddFirstPlayer(); });
    // The current name is shown without a trailing "%", which RefusedName would reject.
    BuildNameBox(255, 230, 230, WithoutTrailingPercent(f.CurrentPlayerName));
    k.EndControls();
    Panel = k.CreatePanel(true, 255, "scr_add", "scr_add", zl::MenuPanel);
    // One Move before the first frame puts the sprites in place.
    k.OmegaSprite1.Move(0);
    f.MenuTicks = 0;
}

void TPlayerScreens::TickAddPlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    k.CaretStep();
    // Return is ignored while the box is empty; AddFirstPlayer can still refuse an all-space name
    // or one ending in "%".
    if (f.TakeReleased(vk::Return) && k.Edit && !k.Edit->Text.empty()) {
        AddFirstPlayer();
        // After a successful add the state is the main menu, and this tick returns without drawing
        // this screen.
        if (f.GameState != gsAddPlayer) return;
    }
    k.BackspaceStep();
    // MenuTicks counts up to 80 and stops there; each Enter resets it to 0.
    if (f.MenuTicks < 80) ++f.MenuTicks;
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 1, 0, 0);
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    if (Panel) Panel->Draw();
    k.OmegaGUI1.Draw();
    k.DrawCursor();
    k.EndFrame();
}

void TPlayerScreens::AddFirstPlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    std::string name = CleanName(k.Edit ? k.Edit->Text : std::string());
    if (name.empty() || RefusedName(name)) return;
    // The first player replaces the whole list: slot 0 gets the name, every other slot's name is
    // cleared, and the count becomes 1.
    f.Players[0].PlayerName = name;
    for (int i = 1; i < MaxPlayers; ++i) f.Players[size_t(i)].PlayerName.clear();
    f.PlayerCount = 1;
    f.CurrentPlayerIndex = 0;
    f.CurrentPlayerName = name;
    f.PlaySound("check");
    f.ChangeState(gsMainMenu);
}

void TPlayerScreens::LeaveAddPlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    // The greeting keeps the name as typed; the profile holds it cleaned.
    if (k.Edit) f.CurrentPlayerName = k.Edit->Text;
    // The configuration is saved each time this screen is left, whether a name was added or not.
    SaveConfig(ConfigFileName, f, f);
    k.CloseScreen(Panel);
}

// gsChangePlayer: the list.

void TPlayerScreens::EnterChangePlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsChangePlayer;
    k.BeginControls();
    TOmegaImageList& menu = k.OmegaImageList1;
    k.AddButton(0, "0", menu, "b_up", 566, 238, [this] { RowUp(); });
    k.AddButton(1, "0", menu, "b_down", 566, 288, [this] { RowDown(); });
    // Add does nothing once the list is full, and Delete does nothing with no players; otherwise
    // they leave the list, play the click and enter their screen.
    k.AddButton(2, "0", menu, "b_add", 297, 361, [&f] {
        if (f.PlayerCount >= MaxPlayers) return;
        f.LeaveState(gsChangePlayer);
        f.PlaySound("check");
        f.EnterState(gsAddPlayerFromList);
    });
    k.AddButton(3, "0", menu, "b_delete", 404, 361, [&f] {
        if (f.PlayerCount <= 0) return;
        f.LeaveState(gsChangePlayer);
        f.PlaySound("check");
        f.EnterState(gsDeletePlayer);
    });
    k.AddButton(4, "0", menu, "b_back2", 188, 361, [&f] {
        f.PlaySound("check");
        // Back takes the greeting name from the current player, undoing any name typed elsewhere.
        f.CurrentPlayerName = f.Players[size_t(f.CurrentPlayerIndex)].PlayerName;
        f.ChangeState(gsMainMenu);
    });
    k.AddButton(5, "0", menu, "b_select", 511, 361, [this] { Select(); });
    k.EndControls();
    // The line gets a reference to SelectedRow, so setting the row after the spawn still moves it.
    ChooseLine = k.OmegaSprite1.Spawn<TChooseLine>(menu, SelectedRow);
    SelectedRow = f.CurrentPlayerIndex;
    Panel = k.CreatePanel(true, 255, "scr_change", "scr_change", zl::MenuPanel);
    k.OmegaSprite1.Move(0);
    f.MenuTicks = 0;
}

void TPlayerScreens::TickChangePlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        // With no players Escape does nothing, like the Back button, which is unavailable then.
        if (f.PlayerCount == 0) return;
        f.PlaySound("check2");
        f.CurrentPlayerName = f.Players[size_t(f.CurrentPlayerIndex)].PlayerName;
        f.ChangeState(gsMainMenu);
        return;
    }
    // Return chooses the selected player but stays on the list.
    if (f.TakeReleased(vk::Return)) {
        f.PlaySound("check2");
        Select();
        return;
    }
    if (f.TakeReleased(vk::Up)) {
        // The click is played here only when the selection can move.
        if (SelectedRow > 0) f.PlaySound("check");
        RowUp();
        return;
    }
    if (f.TakeReleased(vk::Down)) {
        if (SelectedRow < f.PlayerCount - 1) f.PlaySound("check");
        RowDown();
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    // Dead sprites are freed before Move, so none of them is moved or drawn.
    k.OmegaSprite1.DeadClear();
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    struct TAvailability {
        int Slot;
        bool Available;
        const char* Image;
        int X, Y;
    };
    // Up and down need two players, Back, Delete and Select need one, and Add needs a free slot;
    // an unavailable button is hidden and its frame 2 is drawn at its place.
    const TAvailability buttons[] = {
        {0, f.PlayerCount >= 2, "b_up", 566, 238},    {1, f.PlayerCount >= 2, "b_down", 566, 288},
        {4, f.PlayerCount > 0, "b_back2", 188, 361},  {3, f.PlayerCount > 0, "b_delete", 404, 361},
        {5, f.PlayerCount > 0, "b_select", 511, 361}, {2, f.PlayerCount < MaxPlayers, "b_add", 297, 361},
    };
    for (const auto& b : buttons) {
        k.SetButtonAvailable(b.Slot, b.Available);
        if (!b.Available) k.DrawImage(k.OmegaImageList1, b.Image, 2, b.X, b.Y);
    }
    f.OmegaFont1.SetFont("Verdana", 8, true, 220, 220, 220);
    // The current player is written in red (255, 86, 86) and the others in grey 220, row i at Y
    // 222 + 13 × i.
    for (int i = 0; i < f.PlayerCount; ++i) {
        bool current = i == f.CurrentPlayerIndex;
        f.OmegaFont1.Red = current ? 255 : 220;
        f.OmegaFont1.Green = f.OmegaFont1.Blue = current ? 86 : 220;
        k.WriteCentred(f.OmegaFont1, 392, 222 + 13 * i, f.Players[size_t(i)].PlayerName);
    }
    k.DrawCursor();
    k.EndFrame();
}

void TPlayerScreens::RowUp() {
    Form.PlaySound("check");
    // The selection stops at the first row.
    if (SelectedRow > 0) --SelectedRow;
}

void TPlayerScreens::RowDown() {
    Form.PlaySound("check");
    // The selection stops at the last row, PlayerCount - 1; with no players it does not move.
    if (SelectedRow < Form.PlayerCount - 1) ++SelectedRow;
}

void TPlayerScreens::Select() {
    TForm1& f = Form;
    // Select only records the choice and its name; the screen stays open.
    f.CurrentPlayerIndex = SelectedRow;
    f.CurrentPlayerName = f.Players[size_t(SelectedRow)].PlayerName;
    f.PlaySound("check");
}

void TPlayerScreens::LeaveChangePlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    SaveConfig(ConfigFileName, f, f);
    // CloseScreen handles a single sprite, so the choose line is killed here beside the panel
    // before DeadClear.
    k.FreeControls();
    k.Kill(Panel);
    k.Kill(ChooseLine);
    k.OmegaSprite1.DeadClear();
}

// gsAddPlayerFromList: a further player.

void TPlayerScreens::EnterAddFromList() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsAddPlayerFromList;
    k.BeginControls();
    k.AddButton(0, "0", k.OmegaImageList1, "b_add", 354, 363, [this] { AddPlayer(); });
    // Here the box is white and empty, at the same place as on the first-player screen.
    BuildNameBox(255, 255, 255, std::string());
    k.EndControls();
    Panel = k.CreatePanel(true, 255, "scr_Add", "scr_add", zl::MenuPanel);
    k.OmegaSprite1.Move(0);
    f.MenuTicks = 0;
}

void TPlayerScreens::TickAddFromList() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    k.CaretStep();
    k.BackspaceStep();
    if (f.TakeReleased(vk::Return)) {
        // Return is taken even when the box is empty, and the screen stays open.
        if (k.Edit && !k.Edit->Text.empty()) AddPlayer();
        return;
    }
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsChangePlayer);
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    // Add is available only when the box holds a character other than a space; otherwise it is
    // hidden and its frame 2 drawn.
    bool named = k.Edit && k.Edit->Text.find_first_not_of(' ') != std::string::npos;
    k.SetButtonAvailable(0, named);
    if (!named) k.DrawImage(k.OmegaImageList1, "b_add", 2, 354, 363);
    k.DrawCursor();
    k.EndFrame();
}

void TPlayerScreens::AddPlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.PlaySound("check");
    std::string name = CleanName(k.Edit ? k.Edit->Text : std::string());
    // An empty name, a full list or a name ending in "%" is refused; the first click sound has
    // already played.
    if (name.empty() || f.PlayerCount >= MaxPlayers || RefusedName(name)) return;
    // The name is added after the last player and becomes the current one.
    f.Players[size_t(f.PlayerCount)].PlayerName = name;
    ++f.PlayerCount;
    f.CurrentPlayerIndex = f.PlayerCount - 1;
    f.CurrentPlayerName = name;
    f.PlaySound("check2");
    f.ChangeState(gsChangePlayer);
}

void TPlayerScreens::LeaveAddFromList() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    SaveConfig(ConfigFileName, f, f);
    // The focus is dropped from the box before CloseScreen frees the controls.
    k.OmegaGUI1.SetFocus(nullptr);
    k.CloseScreen(Panel);
}

// gsDeletePlayer: the confirmation.

void TPlayerScreens::EnterDeletePlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsDeletePlayer;
    // This font writes the selected name in TickDeletePlayer.
    f.OmegaFont1.SetFont("Verdana", 28, true, 255, 255, 255);
    // Yes at x 247 deletes, No at x 403 returns to the list, both on row 349.
    k.BuildYesNo(
        TMenuKit::TYesNoOver::Menus, 247, 403, 349, [this] { DeleteSelected(); },
        [&f] {
            f.LeaveState(gsDeletePlayer);
            f.PlaySound("check");
            f.EnterState(gsChangePlayer);
        });
    Panel = k.CreatePanel(true, 255, "scr_Delete", "scr_delete", zl::MenuPanel);
    k.OmegaSprite1.Move(0);
    f.MenuTicks = 0;
}

void TPlayerScreens::TickDeletePlayer() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsChangePlayer);
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    k.OmegaSprite1.DeadClear();
    k.OmegaSprite1.Move(0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    // The row is checked against MaxPlayers before indexing Players.
    if (SelectedRow >= 0 && SelectedRow < MaxPlayers)
        k.WriteCentred(f.OmegaFont1, 400, 254, f.Players[size_t(SelectedRow)].PlayerName);
    k.DrawCursor();
    k.EndFrame();
}

void TPlayerScreens::DeleteSelected() {
    TForm1& f = Form;
    int n = f.PlayerCount, s = SelectedRow;
    if (n <= 0 || s < 0 || s >= n) return;
    // Deleting the last row clears that entry in place; with more than one player the selection
    // moves up, and so does the current player if it was deleted. With one player both stay at 0
    // and the count drops to 0.
    if (s == n - 1) {
        f.Players[size_t(s)].PlayerName.clear();
        f.Players[size_t(s)].SavedNumber = 1;
        if (n > 1) {
            if (f.CurrentPlayerIndex == s) f.CurrentPlayerIndex = s - 1;
            SelectedRow = s - 1;
        }
    } else {
        // Deleting a middle row shifts the later entries down: with 3 players, row 0 deleted and
        // current 2, the current index becomes 1, still pointing at the same player.
        if (s < f.CurrentPlayerIndex) --f.CurrentPlayerIndex;
        for (int i = s; i < n - 1; ++i) f.Players[size_t(i)] = f.Players[size_t(i + 1)];
        // Only the name of the freed last slot is cleared; its other fields keep the copy of the
        // shifted entry.
        f.Players[size_t(n - 1)].PlayerName.clear();
    }
    --f.PlayerCount;
    // The greeting name follows the current player, or is emptied when no player is left.
    f.CurrentPlayerName =
        f.PlayerCount > 0 ? f.Players[size_t(f.CurrentPlayerIndex)].PlayerName : std::string();
    f.LeaveState(gsDeletePlayer);
    f.PlaySound("check");
    f.EnterState(gsChangePlayer);
}

void TPlayerScreens::LeaveDeletePlayer() {
    // Only the panel belongs to this screen; the list's choose line was killed when the list was
    // left.
    Kit.CloseScreen(Panel);
}
