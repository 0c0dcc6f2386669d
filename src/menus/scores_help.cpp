// High scores and help (see scores_help.h).
#include "menus/scores_help.h"

#include "menus/menu_sprites.h"
#include "persist/online_scores.h"
#include "platform/keys.h"
#include "shell/unit_pr.h"
#include "world/z_layers.h"

namespace {
// HelpPage is counted from 1, so page n shows HelpPages[n - 1].
const char* const HelpPages[4] = {"scr_help", "scr_help2", "scr_help3", "scr_help4"};
// A row with a replay is a control across the table's width, and a small mark after its score
// says it can be watched.
constexpr int RowLeft = 200, RowWidth = 420, RowHeight = 10;
// The mark is centred on this x, inside the row's span of 200 to 620.
constexpr int MarkX = 600;
const char* const WatchMark = "\xbb"; // a right-pointing double angle, in the fonts' Latin-1
// Row 1 starts at y 242 and row 2 at 253: rows are 11 apart and 10 high, so their hit rectangles
// never overlap. TickHiScores computes the same y for the row texts, so the two must change
// together.
int RowTop(int row) {
    return 231 + 11 * row;
}
} // namespace

TScoresAndHelp::TScoresAndHelp(TForm1& form) : Form(form), Kit(form.Kit) {
    Form.States.Register(
        gsHiScores, {[this] { EnterHiScores(); }, [this] { TickHiScores(); }, [this] { LeaveHiScores(); }});
    Form.States.Register(gsHelp, {[this] { EnterHelp(); }, [this] { TickHelp(); }, [this] { LeaveHelp(); }});
}

void TScoresAndHelp::EnterHiScores() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    f.GameState = gsHiScores;
    k.BeginControls();
    TOmegaImageList& menu = k.OmegaImageList1;
    k.AddButton(0, "0", menu, "b_clrhiscr", 371, 379, [&f] {
        f.PlaySound("check");
        f.ChangeState(gsClearHiScores);
    });
    k.AddButton(1, "1", menu, "b_viewwhiscr", 371, 362, [] { OpenWorldScores(); });
    k.AddButton(2, "2", menu, "b_back", 260, 362, [&f] {
        f.LeaveState(gsHiScores);
        f.PlaySound("check");
        f.EnterState(gsMainMenu);
    });
    // Clicking a row that has a replay plays it; the screen comes back at its end.
    RowReplays = f.Replays->TableFiles();
    // Rows count from 1 and RowReplays[i - 1] holds row i's file; a row with an empty name gets no
    // control and no mark.
    for (int i = 1; i <= HiScoreRowCount; ++i) {
        const std::string& file = RowReplays[size_t(i - 1)];
        if (file.empty()) continue;
        TOmegaButton* row = k.GUI2.AddButton();
        row->Name = "replay" + std::to_string(i);
        row->Left = RowLeft;
        row->Top = RowTop(i);
        row->Width = RowWidth;
        row->Height = RowHeight;
        // The file name is copied into the handler, so a click plays the file this row had when
        // the screen was built.
        row->OnClick = [&f, file] {
            f.PlaySound("check");
            f.Replays->PlayFromTable(file);
        };
    }
    k.EndControls();
    Panel = k.CreatePanel(true, 255, "scrHiscr", "scr_hiscr", zl::MenuPanel);
    k.OmegaSprite1.Move(0);
}

void TScoresAndHelp::TickHiScores() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsMainMenu);
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 0, 0, 0);
    k.OmegaSprite1.Draw();
    // Sprites move after they are drawn, so each frame shows the positions from the tick before.
    k.OmegaSprite1.DeadClear();
    k.OmegaSprite1.Move(0);
    k.OmegaGUI1.Draw();
    // The font is reset every tick because the mark loop below leaves it at size 8 in a mark's
    // colour.
    f.OmegaFont1.SetFont("Verdana", 6, true, 255, 255, 255);
    for (int i = 1; i <= HiScoreRowCount; ++i) {
        const THiScoreRow& row = f.HiScores[size_t(i - 1)];
        int y = 231 + 11 * i;
        k.WriteCentred(f.OmegaFont1, 252, y, row.RankText);
        k.WriteCentred(f.OmegaFont1, 386, y, row.NameText);
        k.WriteCentred(f.OmegaFont1, 548, y, row.ScoreText);
    }
    // The watchable rows' marks: gold, white under the mouse.
    for (int i = 1; i <= HiScoreRowCount && size_t(i) <= RowReplays.size(); ++i) {
        if (RowReplays[size_t(i - 1)].empty()) continue;
        // The hover test includes both edges: row 1 answers for x 200 to 620 and y 242 to 252.
        // Gold is 255, 200, 60; under the mouse all three become 255.
        const int x = f.App.MouseX(), y = f.App.MouseY();
        const bool over =
            x >= RowLeft && x <= RowLeft + RowWidth && y >= RowTop(i) && y <= RowTop(i) + RowHeight;
        f.OmegaFont1.SetFont("Verdana", 8, true, 255, over ? 255 : 200, over ? 255 : 60);
        k.WriteCentred(f.OmegaFont1, MarkX, RowTop(i) - 2, WatchMark);
    }
    k.DrawCursor();
    k.EndFrame();
}

void TScoresAndHelp::LeaveHiScores() {
    Kit.CloseScreen(Panel);
}

void TScoresAndHelp::EnterHelp() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    f.ClearKeyReleased();
    // Each visit starts on page 1, and the panel is created with scr_help, the same name as
    // HelpPages[0].
    HelpPage = 1;
    f.GameState = gsHelp;
    k.BeginControls();
    TOmegaImageList& menu = k.OmegaImageList1;
    k.AddButton(0, "0", menu, "b_back", 348, 361, [&f] {
        f.LeaveState(gsHelp);
        f.PlaySound("check");
        f.EnterState(gsMainMenu);
    });
    k.AddButton(1, "1", menu, "b_next", 455, 361, [this] { NextPage(); });
    k.AddButton(2, "2", menu, "b_prev", 238, 361, [this] { PreviousPage(); });
    k.EndControls();
    Panel = k.CreatePanel(true, 255, "scr_Help", "scr_help", zl::MenuFront);
    k.OmegaSprite1.Move(0);
    f.MenuTicks = 0;
}

void TScoresAndHelp::TickHelp() {
    TForm1& f = Form;
    TMenuKit& k = Kit;
    if (f.TakeReleased(vk::Escape)) {
        f.PlaySound("check2");
        f.ChangeState(gsMainMenu);
        return;
    }
    k.BeginFrame();
    k.DrawImage(k.OmegaImageList1, "undermenu", 1, 0, 0);
    k.OmegaSprite1.Draw();
    k.OmegaGUI1.Draw();
    k.OmegaSprite1.Move(0);
    k.DrawCursor();
    k.EndFrame();
}

// The click sounds even on the last page, where nothing changes; from page 3 the next page is 4,
// showing HelpPages[3].
void TScoresAndHelp::NextPage() {
    Form.PlaySound("check");
    if (HelpPage == 4) return;
    ++HelpPage;
    if (Panel) Panel->SetImage(Kit.OmegaImageList1.Find(HelpPages[HelpPage - 1]));
}

// Stops at page 1, sounding in any case.
void TScoresAndHelp::PreviousPage() {
    if (HelpPage != 1) {
        --HelpPage;
        if (Panel) Panel->SetImage(Kit.OmegaImageList1.Find(HelpPages[HelpPage - 1]));
    }
    Form.PlaySound("check");
}

void TScoresAndHelp::LeaveHelp() {
    Kit.CloseScreen(Panel);
}
