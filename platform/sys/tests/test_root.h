// A setup root for one test: a scratch folder that TALDRIN_SETUP_ROOT
// points at while the test runs, so nothing on the real machine changes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace platform::sys::testing {

class TestRoot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.Path().empty());
        const char* old = getenv("TALDRIN_SETUP_ROOT");
        hadRoot_ = old != nullptr;
        if (old) oldRoot_ = old;
        setenv("TALDRIN_SETUP_ROOT", scratch_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (hadRoot_) setenv("TALDRIN_SETUP_ROOT", oldRoot_.c_str(), 1);
        else unsetenv("TALDRIN_SETUP_ROOT");
    }

    // The root, with a trailing "/".
    const std::string& Root() const { return scratch_.Path(); }
    // Writes a file below the root (parents created) and answers its path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const {
        const std::string path = Root() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    platform::testing::ScratchFolder scratch_;
    bool hadRoot_ = false;
    std::string oldRoot_;
};

}  // namespace platform::sys::testing
