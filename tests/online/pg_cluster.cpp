// The throwaway PostgreSQL cluster (see pg_cluster.h).
#include "pg_cluster.h"

#include "harness.h"

#include <filesystem>
#include <pwd.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string PgBin = "/usr/lib/postgresql/15/bin/";

// Runs a program as the postgres user; true when it exits 0.
bool RunAsPostgres(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    all.insert(all.end(), args.begin(), args.end());
    TProcessSpec spec;
    spec.Args = all;
    pid_t pid = StartProcess(spec);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Each failing step records its reason in Why and returns with Started still false. Dir is set
// only once mkdtemp succeeded.
TPgCluster::TPgCluster() {
    struct passwd* pg = getpwnam("postgres");
    if (geteuid() != 0 || !pg || access((PgBin + "initdb").c_str(), X_OK) != 0) {
        Why = "needs root and PostgreSQL 15 (scripts/setup.sh installs it)";
        return;
    }
    char pattern[] = "/tmp/vorlatch-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        Why = "no scratch folder";
        return;
    }
    Dir = pattern;
    // initdb runs as postgres and must be able to write the data folder inside.
    if (chown(Dir.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
        Why = "cannot give the folder to postgres";
        return;
    }
    std::random_device seed;
    // A port from 20000 to 39999. With listen_addresses empty, it only names the unix socket file
    // in Dir.
    Port = 20000 + int(seed() % 20000);
    if (!RunAsPostgres(
            {PgBin + "initdb", "-D", Dir + "/data", "-A", "trust", "-U", "postgres", "--no-sync"})) {
        Why = "initdb failed";
        return;
    }
    if (!Start()) Why = "the cluster did not start";
}

TPgCluster::~TPgCluster() {
    // Immediate shutdown, then the whole folder with data, log and socket is removed. Errors are
    // ignored.
    if (Started) RunAsPostgres({PgBin + "pg_ctl", "-D", Dir + "/data", "-w", "-m", "immediate", "stop"});
    if (!Dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
}

bool TPgCluster::Start() {
    Started = RunAsPostgres({PgBin + "pg_ctl", "-D", Dir + "/data", "-w", "-l", Dir + "/log", "-o",
                             "-c listen_addresses='' -c unix_socket_directories=" + Dir + " -p " +
                                 std::to_string(Port) + " -c fsync=off",
                             "start"});
    return Started;
}

// Started is cleared only when pg_ctl reports success, so a failed stop still gets the
// destructor's stop.
bool TPgCluster::Stop() {
    bool stopped = RunAsPostgres({PgBin + "pg_ctl", "-D", Dir + "/data", "-w", "-m", "fast", "stop"});
    if (stopped) Started = false;
    return stopped;
}

// A host that is a folder path makes libpq use the unix socket in that folder.
std::string TPgCluster::Conninfo() const {
    return "host=" + Dir + " port=" + std::to_string(Port) +
           " user=postgres dbname=postgres connect_timeout=5";
}
