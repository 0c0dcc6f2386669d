// Replays in the running game: recording each game from its start to its final score (the loop
// hands over the steps), playing one back in place of the player (watching from the command line
// or the high-score table, and --verify), and the replays kept beside the high-score table.
#pragma once

#include "persist/replay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TForm1;

class TReplayKeeper {
  public:
    explicit TReplayKeeper(TForm1& form);

    // A game starts at `level` (the start button, --race): its recording begins with the state
    // the game starts from. Not during a playback.
    void GameStarting(int level);
    // After every state's enter handler: the final score (time's up, game over) ends the
    // recording, or a playback's game; the main menu ends a game quit before its end.
    void StateEntered(int code);
    // The autopilot changed the held keys at the start of this tick (`before`: as they were):
    // the recording gets the presses and releases.
    void AutopilotKeys(const std::array<uint8_t, 256>& before);
    // The run ends at --ticks or by a signal: a game under way goes to --record's file.
    void RunEnding();
    // The last finished game's replay, for sending with its score; empty when there is none or
    // when it is larger than the score server takes.
    std::string FinishedGameReplay() const;
    static constexpr std::size_t MaxSentReplayBytes = 256 * 1024;

    // --replay and --verify, from the window's showing: false when the program ends at once.
    void StartFromCommandLine();
    // Plays a replay of the high-score table (its file in the replays folder) in the running
    // game; the high-score screen comes back at its end. False when it cannot be played (the
    // player has been told).
    bool PlayFromTable(const std::string& file);
    bool Playing() const { return Active; }
    // Once per frame tick: ends a playback that has shown its final score.
    void Tick();
    // The player's Escape or the window's close ends a playback.
    void PlaybackInterrupted();
    void PlaybackRanOut();
    // A shutdown during a playback: what the playback lent the game goes back first.
    void RestoreBeforeShutdown();

    // The folder beside Config.cfg that keeps the replays of the high-score table.
    static constexpr const char* Folder = "replays";
    // The file of each row of the high-score table ("" for a row without one), by the name and
    // score in the files' headers.
    std::vector<std::string> TableFiles() const;
    // The finished game's replay goes beside the table before the table is saved: call when its
    // score entered the table, before the save. Files of rows no longer in the table go after
    // the save: PruneTable.
    void KeepForTable();
    void PruneTable();

  private:
    TForm1& Form;
    // Recording.
    std::unique_ptr<TReplayWriter> Writer;
    TReplayHeader Header;
    std::string LastReplay; // the last finished game's
    bool RecordWritten = false, RunEnds = false;
    void StopRecording(bool finished);
    void WriteRecordFile(const std::string& bytes);

    // Playback.
    bool Active = false, FromCommandLine = false, Finished = false, Verifying = false;
    TReplay Replay;
    std::unique_ptr<TReplaySteps> Steps;
    long ShownTicks = 0;
    uint64_t SavedRandom = 0;
    std::string SavedName;
    // Reads and checks a replay: "damaged: ..." or "other-build: ..." in `reason` when it
    // cannot be played.
    bool Load(const std::string& bytes, std::string& reason);
    void Begin();
    void End();
    // --verify's one line, and its exit code.
    void VerifyResult(const std::string& line, int exitCode);
};
