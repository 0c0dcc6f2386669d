// Choosing the store by its name on the command line (see store.h).
#include "store.h"

#include "pg_store.h"
#include "sqlite_store.h"

std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& spec, std::string& error) {
    if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7) return TSqliteStore::Open(spec.substr(7), error);
    std::string conninfo;
    if (IsPostgresSpec(spec, conninfo)) return TPgStore::Open(conninfo, error);
    error = "unknown database " + spec + " (expected sqlite:PATH or postgresql://...)";
    return nullptr;
}

std::string SecretPathFor(const std::string& spec) {
    if (spec.rfind("sqlite:", 0) == 0) return spec.substr(7) + ".secret";
    return std::string();
}
