// Recording, playback and the kept replays (see replays.h).
#include "shell/replays.h"

#include "menus/menu_sprites.h"
#include "persist/decimal.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/trace.h"
#include "shell/race_flow.h"
#include "shell/unit_pr.h"
#include "world/race.h"

#include <algorithm>
#include <cstdio>

namespace {

// After the recorded steps, a watched game goes on to its score screen and shows the score
// this long before the playback ends.
constexpr long ScoreShownTicks = 3 * TApplication::TicksPerSecond;
// Kept replays are known by this ending; a name containing it followed by ".tmp-" is a temporary
// file that PruneTable removes.
constexpr const char* Extension = ".replay";
// A header is far shorter; the table reads no more of each file.
constexpr std::size_t HeaderBytes = 8192;

// The size check comes first so the offset given to compare never goes below zero: EndsWith("x",
// ".replay") is false without comparing.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TReplayKeeper::TReplayKeeper(TForm1& form) : Form(form) {}

// ---- Recording ----

void TReplayKeeper::GameStarting(int level) {
    // While a replay plays nothing is recorded, so a watched game never writes a record of its
    // own.
    if (Active) return;
    // A new game drops the last finished game's bytes, so FinishedGameReplay is empty until this
    // game reaches its final score.
    LastReplay.clear();
    Header = TReplayHeader();
    // The header holds what playback must set before the first step: the build (Load refuses
    // another), the random state, the level, the mouse, and each key already held, since such a
    // key produced no KeyDown step.
    Header.Build = BuildIdentity();
    Header.Seed = RandomState();
    Header.Level = level;
    Header.MouseX = Form.App.MouseX();
    Header.MouseY = Form.App.MouseY();
    for (int key = 0; key < 256; ++key)
        if (Form.KeyHeld[size_t(key)]) Header.Held.push_back(key);
    // The recording callback holds a raw pointer to the writer, so StopRecording stops the app's
    // recording before resetting Writer.
    Writer = std::make_unique<TReplayWriter>();
    TReplayWriter* writer = Writer.get();
    Form.App.StartRecording([writer](const TLoopStep& step) { writer->Add(step); });
}

void TReplayKeeper::StateEntered(int code) {
    // The times-up and game-over screens carry the final score; reaching the main menu means the
    // game was quit, and its recording is kept unscored.
    const bool finalScore = code == gsTimesUp || code == gsGameOver;
    if (Writer && (finalScore || code == gsMainMenu)) StopRecording(finalScore);
    // A recorded game quit before its end has no more to show, and a playback never goes on
    // into the menus, where input could change what the player keeps.
    if (Active && !Finished && code == gsMainMenu) {
        if (Verifying)
            VerifyResult("unfinished: the game was quit before its final score", 1);
        else
            End();
        return;
    }
    // Past this point only a playback reaching its final score for the first time goes on;
    // Finished makes any later final-score state do nothing.
    if (!Active || Finished || !finalScore) return;
    Finished = true;
    // A watched playback runs on to show the score, and Tick ends it.
    if (!Verifying) return;
    // Checked in order: a clock mismatch, then input left after the score; only a clean end prints
    // the score, level and ticks with exit code 0.
    if (Form.App.PlaybackMismatch())
        VerifyResult("damaged: the race clock was recorded running while it was stopped", 1);
    else if (!Steps->AtEnd())
        VerifyResult("damaged: the input goes on after the final score", 1);
    else
        VerifyResult("score=" + std::to_string(Form.RaceData->Score) +
                         " level=" + std::to_string(Form.RaceData->LevelNumber) +
                         " ticks=" + std::to_string(Form.App.PlaybackTicks()),
                     0);
}

void TReplayKeeper::StopRecording(bool finished) {
    Form.App.StopRecording();
    // Name and score are taken when recording stops, so the header holds what the game ended with.
    Header.Name = Form.CurrentPlayerName;
    Header.HasScore = finished;
    Header.Score = Form.RaceData->Score;
    const std::string bytes = Writer->Finish(Header);
    Writer.reset();
    if (finished) LastReplay = bytes;
    // A game under way at the run's end does not replace a finished one written before it.
    if (finished || !RunEnds || !RecordWritten) WriteRecordFile(bytes);
}

// Without a record file in the options nothing is written; a failed write goes to stderr and
// leaves RecordWritten false, so a later game still writes.
void TReplayKeeper::WriteRecordFile(const std::string& bytes) {
    const std::string& file = Form.App.Options().RecordFile;
    if (file.empty()) return;
    std::string error;
    if (!WriteFileAtomically(file, bytes, error))
        std::fprintf(stderr, "vorlatch: %s\n", error.c_str());
    else
        RecordWritten = true;
}

// KeyHeld changes that happened without key events become recorded steps: each of the 256 keys
// that differs from `before` yields a KeyDown or KeyUp at the start of the tick, so playback holds
// the same keys on the same tick.
void TReplayKeeper::AutopilotKeys(const std::array<uint8_t, 256>& before) {
    if (!Writer) return;
    for (int key = 0; key < 256; ++key) {
        const bool was = before[size_t(key)], now = Form.KeyHeld[size_t(key)];
        if (was == now) continue;
        TInputEvent e;
        e.Kind = now ? TInputEvent::KeyDown : TInputEvent::KeyUp;
        e.Code = key;
        Writer->AddAtTickStart(e);
    }
}

// A game still under way is saved unscored; RunEnds stops it from overwriting a finished record
// file written earlier in the run.
void TReplayKeeper::RunEnding() {
    RunEnds = true;
    if (Writer) StopRecording(false);
}

// A replay over MaxSentReplayBytes comes back as an empty string.
std::string TReplayKeeper::FinishedGameReplay() const {
    return LastReplay.size() <= MaxSentReplayBytes ? LastReplay : std::string();
}

// ---- Playback ----

bool TReplayKeeper::Load(const std::string& bytes, std::string& reason) {
    // Each reason starts with a word before a colon, "damaged" or "other-build", which
    // PlayFromTable reads to choose its message.
    std::string why;
    if (!ReadReplay(bytes, Replay, why)) {
        reason = "damaged: " + why;
        return false;
    }
    if (Replay.Header.Build != BuildIdentity()) {
        reason = "other-build: recorded by " + Replay.Header.Build + ", this is " + BuildIdentity();
        return false;
    }
    return true;
}

// The line is flushed before terminating, and playback stops so no further steps are fed.
void TReplayKeeper::VerifyResult(const std::string& line, int exitCode) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    Active = false;
    Form.App.StopPlayback();
    Form.App.Terminate(exitCode);
}

// When both options are given, verification wins over plain playback; the file name "-" reads
// standard input.
void TReplayKeeper::StartFromCommandLine() {
    const TAppOptions& o = Form.App.Options();
    Verifying = !o.VerifyFile.empty();
    FromCommandLine = true;
    const std::string file = Verifying ? o.VerifyFile : o.ReplayFile;
    std::string bytes, error, reason;
    if (!ReadWholeFile(file == "-" ? "/dev/stdin" : file, bytes, error, MaxReplayFileBytes + 1)) {
        reason = "damaged: " + error;
    } else if (Load(bytes, reason)) {
        Begin();
        return;
    }
    // A failed verification prints its reason on stdout as its result line; a failed playback
    // shows a message instead; both exit with code 1.
    if (Verifying) {
        std::printf("%s\n", reason.c_str());
        std::fflush(stdout);
    } else {
        ShowMessage("Cannot play the replay " + file + ": " + reason);
    }
    Form.App.Terminate(1);
}

// Refused while a replay plays or a game is being recorded.
bool TReplayKeeper::PlayFromTable(const std::string& file) {
    if (Active || Writer) return false;
    std::string bytes, error, reason;
    if (!ReadWholeFile(std::string(Folder) + "/" + file, bytes, error, MaxReplayFileBytes + 1))
        reason = error;
    else if (!Load(bytes, reason))
        reason = reason.substr(0, reason.find(':')) == "other-build"
                     ? "it was recorded by another version of the game"
                     : "it is damaged";
    // A load failure shows only "another version" or "damaged"; a read error is shown as it is.
    if (!reason.empty()) {
        ShowMessage("This replay cannot be played: " + reason + ".");
        return false;
    }
    // End puts these back so the game returns to the player's own state after the playback.
    SavedRandom = RandomState();
    SavedName = Form.CurrentPlayerName;
    // The high-score screen and its lights are torn down before the replayed race is built.
    Form.LeaveState(gsHiScores);
    for (TLight*& light : Form.Kit.Lights) Form.Kit.Kill(light);
    Form.OmegaSprite1.DeadClear();
    Begin();
    return true;
}

void TReplayKeeper::Begin() {
    const TReplayHeader& h = Replay.Header;
    Active = true;
    Finished = false;
    ShownTicks = 0;
    // The playback callback reads this copy through a raw pointer; End stops playback before
    // resetting it.
    Steps = std::make_unique<TReplaySteps>(Replay.Steps);
    TReplaySteps* steps = Steps.get();
    Form.App.StartPlayback([steps](TLoopStep& step) { return steps->Next(step); });
    // The game starts from what the recorded one started from.
    SetRandomState(h.Seed);
    Form.CurrentPlayerName = h.Name;
    Form.ClearKeyHeld();
    for (int key : h.Held) Form.KeyHeld[size_t(key)] = 1;
    Form.App.PlaceMouse(h.MouseX, h.MouseY);
    Form.OmegaGUI1.MouseMove(h.MouseX, h.MouseY);
    Form.RaceFlow->StartAtLevel(h.Level);
}

// Only a finished playback on the score screen counts; End runs on the tick reaching
// ScoreShownTicks, three seconds of ticks.
void TReplayKeeper::Tick() {
    if (!Active || !Finished) return;
    if (Form.GameState == gsYourScore && ++ShownTicks >= ScoreShownTicks) End();
}

void TReplayKeeper::PlaybackInterrupted() {
    if (Active) End();
}

// When the steps run out, a verification fails with a mismatch or unfinished reason; a watched
// playback that reached its score runs on until Tick ends it.
void TReplayKeeper::PlaybackRanOut() {
    if (!Active) return;
    if (Verifying) {
        VerifyResult(Form.App.PlaybackMismatch()
                         ? "damaged: the race clock was recorded running while it was stopped"
                         : "unfinished: the replay ends before the game's final score",
                     1);
        return;
    }
    // A game that did not reach its score has nothing more to show.
    if (!Finished) End();
}

// Only a playback started from the table has state to put back; a command-line one leaves nothing
// to restore.
void TReplayKeeper::RestoreBeforeShutdown() {
    if (!Active || FromCommandLine) return;
    Form.App.StopPlayback();
    Active = false;
    SetRandomState(SavedRandom);
    Form.CurrentPlayerName = SavedName;
}

void TReplayKeeper::End() {
    Active = false;
    Form.App.StopPlayback();
    Steps.reset();
    // A command-line playback ends the program with exit code 0 after releasing the music.
    if (FromCommandLine) {
        for (const char* music : {"losemusic", "gamemusic", "menumusic"}) Form.Sound3D.ReleaseMusic(music);
        Trace("quit");
        Form.App.Terminate(0);
        return;
    }
    // Back to the high-score screen, as the game was before the playback.
    TForm1& f = Form;
    // A player still present means the race was not torn down: any screen over it is left first,
    // then the race, whose leave handler frees the race's sprites.
    if (f.RaceData->Player) {
        // The race is still built: the screen over it, then the race.
        if (f.GameState != gsRace && f.GameState != gsCrash) f.LeaveState(f.GameState);
        f.LeaveState(gsRace);
    } else {
        // The recorded game was quit: the main menu is up, with its lights.
        f.LeaveState(f.GameState);
        for (TLight*& light : f.Kit.Lights) f.Kit.Kill(light);
        f.OmegaSprite1.DeadClear();
    }
    // The clock stops and input is cleared so no key from the replay carries into the menus.
    f.RaceTimer.SetEnabled(false);
    f.ClearKeyHeld();
    f.ClearKeyReleased();
    SetRandomState(SavedRandom);
    f.CurrentPlayerName = SavedName;
    if (f.MusicOn) {
        f.StopMusic("gamemusic");
        f.StopMusic("losemusic");
        f.StartMusic("menumusic");
    }
    // The GUI gets the real mouse position back in place of the replay's.
    f.OmegaGUI1.MouseMove(f.App.MouseX(), f.App.MouseY());
    f.Kit.CreateLights();
    f.EnterState(gsHiScores);
}

// ---- The high-score table's replays ----

std::vector<std::string> TReplayKeeper::TableFiles() const {
    // One file name per high-score row, empty where no kept replay matches.
    std::vector<std::string> rows(HiScoreRowCount);
    std::vector<std::string> names = FilesInFolder(Folder);
    // Newest first: of two rows with the same name and score the newer is the higher.
    std::reverse(names.begin(), names.end());
    std::vector<std::pair<std::string, TReplayHeader>> files;
    for (const std::string& name : names) {
        if (!EndsWith(name, Extension)) continue;
        std::string bytes, error, reason;
        TReplayHeader h;
        // Only the header part is read; unreadable or unscored files are skipped.
        if (ReadWholeFile(std::string(Folder) + "/" + name, bytes, error, HeaderBytes) &&
            ReadReplayHeader(bytes, h, reason) && h.HasScore)
            files.push_back({name, h});
    }
    // Each row takes the first unclaimed file with its name and score, and clearing the claimed
    // name keeps two equal rows from sharing one: two rows with the same name at 500 get the newer
    // file first, then the older; rows whose score text does not parse get none.
    for (int row = 0; row < HiScoreRowCount; ++row) {
        long long score = 0;
        if (!ParseDecimal(Form.HiScores[size_t(row)].ScoreText, score)) continue;
        for (auto& [name, h] : files)
            if (!name.empty() && h.Score == score && h.Name == Form.HiScores[size_t(row)].NameText) {
                rows[size_t(row)] = name;
                name.clear();
                break;
            }
    }
    return rows;
}

// Nothing is kept without a finished game or when the folder cannot be made.
void TReplayKeeper::KeepForTable() {
    if (LastReplay.empty() || !MakeFolder(Folder)) return;
    // Numbered in order, so that the newest is the highest number.
    long next = 1;
    for (const std::string& name : FilesInFolder(Folder)) {
        long long number = 0;
        if (EndsWith(name, Extension) &&
            ParseDecimal(name.substr(0, name.size() - std::string(Extension).size()), number))
            next = std::max(next, long(std::min<long long>(number, 99999999)) + 1);
    }
    char name[32];
    std::snprintf(name, sizeof name, "%08ld%s", next, Extension);
    std::string error;
    if (!WriteFileAtomically(std::string(Folder) + "/" + name, LastReplay, error))
        std::fprintf(stderr, "vorlatch: %s\n", error.c_str());
}

// Removes every kept replay no row claims and every temporary file; other files in the folder
// stay.
void TReplayKeeper::PruneTable() {
    const std::vector<std::string> rows = TableFiles();
    for (const std::string& name : FilesInFolder(Folder)) {
        const bool leftover = name.find(std::string(Extension) + ".tmp-") != std::string::npos;
        if (!leftover && (!EndsWith(name, Extension) || std::count(rows.begin(), rows.end(), name) > 0))
            continue;
        RemoveFile(std::string(Folder) + "/" + name);
    }
}
