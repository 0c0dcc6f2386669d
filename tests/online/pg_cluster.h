// A throwaway PostgreSQL cluster for one test: made with initdb as the postgres user in a
// scratch folder, reachable only through a unix socket there, stopped and removed at the end.
#pragma once

#include <string>

class TPgCluster {
  public:
    TPgCluster();
    ~TPgCluster();
    TPgCluster(const TPgCluster&) = delete;
    TPgCluster& operator=(const TPgCluster&) = delete;

    // False with the reason in Problem() when no cluster could be made (no PostgreSQL, not root).
    bool Running() const { return Started; }
    const std::string& Problem() const { return Why; }
    // A libpq connection string for its database "postgres".
    std::string Conninfo() const;
    // "postgresql:CONNINFO" for the server's --db.
    std::string Spec() const { return "postgresql:" + Conninfo(); }
    // Stops the database (fast shutdown) or starts it again.
    bool Stop();
    bool Start();

  private:
    std::string Dir, Why;
    int Port = 0;
    bool Started = false;
};
