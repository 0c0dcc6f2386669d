// The score server's command line.
#pragma once

#include <string>

struct TServerOptions {
    std::string Listen = "127.0.0.1:8088"; // the game's default server
    std::string Db = "sqlite:scores.db";
    std::string Secret; // the token secret's file; by default beside an SQLite database
    char Key = 'V';
    int RatePerMinute = 10;
    unsigned ConnectionsPerAddress = 32;
    unsigned MaxConnections = 900;
    int DbTimeoutMs = 5000;
    std::string MetricsListen;    // where /metrics is served; empty: nowhere
    std::string Verifier;         // the game's folder, whose vorlatch --verify checks replays
    int Verifiers = 0;            // verifying children at once; 0: half the processors
    int VerifySeconds = 30;       // time limit of one verification
    int ReplayQueue = 32;         // replays read or waiting to be stored at once
    bool RequireVerified = false; // the table shows verified scores only
    std::string Hide, Unhide;     // a name to take off the table, or to put back
    long long Remove = 0;         // a score to delete by its id
    bool Admin = false;           // --hide, --unhide or --remove: change the table and exit
    bool Help = false, Version = false;
};

constexpr const char* ServerUsage =
    "usage: vorlatch-scores [--listen HOST:PORT] [--db sqlite:PATH|postgresql://...] [--secret FILE]\n"
    "                       [--key C] [--rate N] [--connections N] [--max-connections N]\n"
    "                       [--db-timeout SECONDS] [--metrics-listen HOST:PORT]\n"
    "                       [--verifier DIR [--verifiers N] [--verify-seconds N]]\n"
    "                       [--require-verified] [--replay-queue N]\n"
    "       vorlatch-scores [--db ...] --hide NAME | --unhide NAME | --remove ID\n"
    "       vorlatch-scores --help | --version\n"
    "  --listen HOST:PORT  address to serve (default 127.0.0.1:8088; port 0 picks a free one)\n"
    "  --db sqlite:PATH    the score database (default sqlite:scores.db; the token secret is\n"
    "                      kept beside it in PATH.secret), or a PostgreSQL database\n"
    "                      (postgresql://... or postgresql:CONNINFO)\n"
    "  --secret FILE       the token secret (created when missing); servers sharing one\n"
    "                      database must share it; needed with PostgreSQL\n"
    "  --key C             the submission key character the game sends (default V)\n"
    "  --rate N            handshakes, and submissions, allowed per client address and minute\n"
    "                      (default 10)\n"
    "  --connections N     open connections allowed per client address (default 32; behind a\n"
    "                      reverse proxy every client has the proxy's address)\n"
    "  --max-connections N open connections allowed in all (default 900)\n"
    "  --db-timeout SECONDS  time limit of every database call (default 5): a stalled\n"
    "                      database gets 503 within it\n"
    "  --metrics-listen HOST:PORT  serve /metrics (Prometheus) and /healthz there, on an\n"
    "                      address of its own (default: not at all)\n"
    "  --verifier DIR      verify stored replays with DIR/vorlatch --verify (DIR: the game's\n"
    "                      folder); without it replays are kept and stay unverified\n"
    "  --verifiers N       verifications at once (default: half the processors)\n"
    "  --verify-seconds N  wall-clock and processor time of one verification (default 30)\n"
    "  --require-verified  show only scores whose replay reproduced them\n"
    "  --replay-queue N    replays read or waiting to be stored at once; beyond them 503\n"
    "                      (default 32)\n"
    "  --hide NAME         take NAME off the world table whatever its case (its scores stay\n"
    "                      stored), then exit\n"
    "  --unhide NAME       put NAME back on the table, then exit\n"
    "  --remove ID         delete one score (its \"id\" in the table's JSON), then exit\n";

// False with a reason in `error` on a bad command line.
bool ParseServerOptions(int argc, char** argv, TServerOptions& options, std::string& error);
