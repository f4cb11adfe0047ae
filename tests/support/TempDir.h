// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder for one test, removed with everything in it.
#pragma once

#include <string>

namespace brumo::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + relative
    std::string Join(const std::string& relative) const { return path_ + "/" + relative; }
    // Writes a file (parents created).
    void Write(const std::string& relative, const std::string& content) const;
    // Creates a symlink at `relative` pointing to `target` (parents created).
    void Link(const std::string& relative, const std::string& target) const;
    void MakeDirs(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace brumo::test
