// A library folder with a copy of Skyrest.so wired to a fresh fake store.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/cloudstore/cloud_client.h"
#include "platform/cloudstore/testing/fake_cloud_store.h"
#include "platform/testkit/scratch.h"

namespace cloudtest {

inline cloudstore::testing::FakeAccount Account(const std::string& password, const std::string& storageKey = "sk-0") {
    cloudstore::testing::FakeAccount a;
    a.password = password;
    a.storageKey = storageKey;
    return a;
}

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        libFolder_ = dir_.str() + "/CloudBackup/";
        std::filesystem::create_directories(libFolder_);
        std::filesystem::copy_file(SKYREST_MODULE, libFolder_ + "Skyrest.so");
        store_.WriteClientSettings(libFolder_);
        client_ = std::make_unique<cloudstore::TCorvaneCloud>(libFolder_);
        ASSERT_TRUE(client_->Loaded());
    }

    testkit::ScratchDir dir_;
    std::string libFolder_;
    cloudstore::testing::FakeCloudStore store_;
    std::unique_ptr<cloudstore::TCorvaneCloud> client_;
};

}  // namespace cloudtest
