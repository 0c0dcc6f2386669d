// The score server: sending a score at the end of a game (the handshake, then the submission
// with the encoded payload), and the world high-score table opened in the player's browser.
#pragma once

#include <deque>
#include <memory>
#include <string>

class THttpGet;

// The address of the world table: the server's base address, "/cgi/version.pl" and the
// query "prg=Vorlatch&show&type=0".
std::string WorldScoresAddress();

// Asks the desktop to open the world table; the game neither waits nor checks.
void OpenWorldScores();

// Sends scores in the background so the game keeps ticking and drawing. Each request runs on
// a worker thread; its answer is taken on the main thread by Poll(), which the form calls at
// every tick boundary, so whatever follows (the next request, the message box, the trace
// lines) happens between ticks. A failed sending is not retried; a sending asked for while
// another is under way waits its turn.
class TScoreSender {
  public:
    // `waitAtTick`: Poll() waits for a request instead of looking whether it has ended.
    // Headless runs use it so that a run repeats tick for tick: the requests then take no
    // time on the simulated clock.
    explicit TScoreSender(bool waitAtTick);
    // Finish()es a sending under way.
    ~TScoreSender();
    TScoreSender(const TScoreSender&) = delete;
    TScoreSender& operator=(const TScoreSender&) = delete;

    // Starts sending (or queues) the score with the player's name and free text, and the
    // game's replay (none when empty). Traces "http URL" as the handshake starts.
    void Send(const std::string& name, long score, const std::string& addText,
              const std::string& replay = std::string());
    // Takes an ended request's answer: after a handshake that does not begin with "OK" shows
    // "Can't connect to server!" and stops; after a good one starts the submission ("http
    // URL" traced); after a submission answered exactly "OK", the replay's upload, bound to
    // the submission by its token (traced the same way). The submission's and the upload's
    // answers and failures are ignored.
    void Poll();
    // For the program's end: waits for the handshake under way, sends the submission and its
    // replay and waits for them (each at most the request time-outs). No message box: the
    // window is closing.
    void Finish();
    // True while a request runs or a sending waits.
    bool Busy() const;

  private:
    struct TSending {
        std::string Name;
        long Score = 0;
        std::string AddText;
        std::string Replay;
        std::string Token; // the handshake's, for the replay's upload
    };
    enum class TStep { Handshake, Submission, Replay };
    void StartNext();
    // Acts on the ended request. `closing`: no message box.
    void Advance(bool closing);

    bool WaitAtTick;
    std::deque<TSending> Waiting;
    TSending Current;
    TStep Step = TStep::Handshake;
    std::unique_ptr<THttpGet> Request;
};
