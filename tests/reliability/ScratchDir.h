/*
 * Ties a test's folder to the lifetime of one object, so whatever uses the folder must finish
 * before that object leaves scope.
 */
#pragma once
// A fresh folder per test, removed afterwards, and small file helpers.
#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace reliability_test {

class ScratchDir {
  public:
    ScratchDir() : path_(test_support::MakeTempDir("reliability")) {}
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; a filesystem_error escaping a
        // destructor would end the whole test program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

using test_support::ReadBytes;
using test_support::WriteBytes;

}  // namespace reliability_test
