// Command-line reading (see options.h).
#include "options.h"

#include "payload.h"

// Walks argv from index 1 and stops at the first bad option, returning false with the reason in
// `error`; fields set before that point keep their new values. A repeated ordinary option simply
// overwrites the earlier one. Help and Version are only recorded, and the caller acts on them.
bool ParseServerOptions(int argc, char** argv, TServerOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` onto the value so the loop does not read it as an option. When the option is
        // the last argument, it sets the error and yields false through the comma expression.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return error = arg + " needs a value", false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help")
            o.Help = true;
        else if (arg == "--version")
            o.Version = true;
        else if (arg == "--listen") {
            if (!value(o.Listen)) return false;
        } else if (arg == "--db") {
            if (!value(o.Db)) return false;
        } else if (arg == "--metrics-listen") {
            if (!value(o.MetricsListen)) return false;
        } else if (arg == "--verifier") {
            if (!value(o.Verifier)) return false;
            if (o.Verifier.empty()) return error = "--verifier needs the game's folder", false;
        } else if (arg == "--require-verified") {
            o.RequireVerified = true;
        } else if (arg == "--verifiers" || arg == "--verify-seconds" || arg == "--replay-queue") {
            if (!value(v)) return false;
            // Only digits are accepted, at most 4 of them, so std::stoi can neither throw nor
            // overflow. For example "0" fails the < 1 test, "65" fails for --verifiers, and
            // "10000" fails on its length.
            if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(v) < 1 || (arg == "--verifiers" && std::stoi(v) > 64))
                return error = arg + (arg == "--verifiers" ? " needs 1 to 64" : " needs 1 to 9999"), false;
            (arg == "--verifiers"        ? o.Verifiers
             : arg == "--verify-seconds" ? o.VerifySeconds
                                         : o.ReplayQueue) = std::stoi(v);
        } else if (arg == "--secret") {
            if (!value(o.Secret)) return false;
        } else if (arg == "--key") {
            if (!value(v)) return false;
            // Accepts exactly one character from '!' to '~', which excludes space, control
            // characters and bytes above ASCII.
            if (v.size() != 1 || v[0] < 0x21 || v[0] > 0x7E || v[0] == '|')
                return error = "--key needs one printable character other than |", false;
            o.Key = v[0];
        } else if (arg == "--rate" || arg == "--connections" || arg == "--max-connections" ||
                   arg == "--db-timeout") {
            if (!value(v)) return false;
            // Six digits at most keeps every value under 1000000. --db-timeout is additionally
            // capped at 3600 and stored in milliseconds, so "30" becomes 30000.
            if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(v) < 1)
                return error = arg + " needs a positive number", false;
            if (arg == "--rate")
                o.RatePerMinute = std::stoi(v);
            else if (arg == "--connections")
                o.ConnectionsPerAddress = unsigned(std::stoi(v));
            else if (arg == "--max-connections")
                o.MaxConnections = unsigned(std::stoi(v));
            else if (std::stoi(v) > 3600)
                return error = "--db-timeout needs 1 to 3600 seconds", false;
            else
                o.DbTimeoutMs = std::stoi(v) * 1000;
        } else if (arg == "--hide" || arg == "--unhide") {
            if (!value(v)) return false;
            // Stored names are trimmed of spaces: so is the name to match.
            v = StoredName(v);
            if (v.empty()) return error = arg + " needs a name", false;
            (arg == "--hide" ? o.Hide : o.Unhide) = v;
            // The Admin test comes after the assignment, so a second --hide, --unhide or --remove
            // fails here. Exactly one admin action is allowed per run.
            if (o.Admin) return error = "--hide, --unhide and --remove go one at a time", false;
            o.Admin = true;
        } else if (arg == "--remove") {
            if (!value(v)) return false;
            // Up to 18 digits always fits in a long long, so std::stoll cannot overflow.
            if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(v) < 1)
                return error = "--remove needs a score's id (a positive number)", false;
            o.Remove = std::stoll(v);
            if (o.Admin) return error = "--hide, --unhide and --remove go one at a time", false;
            o.Admin = true;
        } else {
            return error = "unknown option " + arg, false;
        }
    }
    return true;
}
