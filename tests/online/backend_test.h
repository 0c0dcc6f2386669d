// Server tests run on both databases: the test's parameter names the backend ("sqlite" or
// "postgresql"); on PostgreSQL each test gets a throwaway cluster of its own.
#pragma once

#include "../unit/scratch_folder.h"
#include "pg_cluster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TBackendTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (Pg()) {
            Cluster = std::make_unique<TPgCluster>();
            ASSERT_TRUE(Cluster->Running()) << Cluster->Problem();
        }
    }
    bool Pg() const { return GetParam() == "postgresql"; }
    // The server's --db and --secret on PostgreSQL (the secret shared by the test's servers);
    // nothing on SQLite, whose database and secret the server keeps in its own folder.
    std::vector<std::string> DatabaseArgs() const {
        if (!Pg()) return {};
        return {"--db", Cluster->Spec(), "--secret", Dir.Path("shared.secret")};
    }
    ScratchFolder Dir;
    std::unique_ptr<TPgCluster> Cluster;
};
