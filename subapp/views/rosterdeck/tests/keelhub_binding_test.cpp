// The company part's binding of Keelhub: which library file it takes, the
// twenty exports of the shipped module bound by name, and a missing library
// that leaves every address empty and offers no CA check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testkit/scratch.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/rosterdeck/keelhub_binding.h"

namespace {

namespace fs = std::filesystem;

TEST(KeelhubBinding, KeelhubIsTakenWhenItIsThereElseTheCompanyManagerLibrary) {
    testkit::ScratchDir dir;
    fs::create_directories(dir.path() / "Modules");
    std::ofstream(dir.file("Modules/Fellwick.so")) << "x";
    EXPECT_EQ(rosterdeck::KeelhubLibraryPath(dir.str()), dir.str() + "/Modules/Fellwick.dll");
    std::ofstream(dir.file("Modules/Keelhub.so")) << "x";
    EXPECT_EQ(rosterdeck::KeelhubLibraryPath(dir.str()), dir.str() + "/Modules/Keelhub.dll");
}

TEST(KeelhubBinding, TheShippedModuleOffersEveryBoundExport) {
    rosterdeck::TKeelhubBinding binding(rosterdeck::KeelhubLibraryPath(svctest::LaidOutInstallation()));
    ASSERT_TRUE(binding.Loaded()) << binding.LibraryPath();
    for (const char* name : rosterdeck::TKeelhubBinding::kExports) EXPECT_TRUE(binding.Export(name)) << name;
    EXPECT_EQ(binding.Export("NoSuchExport"), nullptr);
}

TEST(KeelhubBinding, WithoutALibraryNothingIsBoundAndNoCACheckIsOffered) {
    testkit::ScratchDir dir;
    rosterdeck::TKeelhubBinding binding(rosterdeck::KeelhubLibraryPath(dir.str()));
    EXPECT_FALSE(binding.Loaded());
    for (const char* name : rosterdeck::TKeelhubBinding::kExports) EXPECT_EQ(binding.Export(name), nullptr) << name;
    EXPECT_FALSE(binding.CACommonCheck());
}

}  // namespace
