// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace brumo::test {

// Makes a uniquely named folder under TMPDIR, or /tmp when that is unset, and deletes the tree
// with the object. Write and Link create missing parents themselves, so tests need no MakeDirs
// before them.
TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base != nullptr ? base : "/tmp") + "/brumo-test-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives back owner access that a test may have removed from the top folder, since its entries
    // could not be deleted without it. Errors go to ec because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::MakeDirs(const std::string& relative) const {
    std::filesystem::create_directories(Join(relative));
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path p(Join(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

void TempDir::Link(const std::string& relative, const std::string& target) const {
    std::filesystem::path p(Join(relative));
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::create_symlink(target, p);
}

}  // namespace brumo::test
