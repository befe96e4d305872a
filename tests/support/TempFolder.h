// A fresh folder for one test, removed with everything in it when the test ends.
//
// TempFolder gives a path with a trailing "/", as the program folder has, and small helpers to
// put files into it and read them back byte for byte. TempAppFolder also makes it the program
// folder (AppPath) for the test and puts the old one back afterwards.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/CommonUnit.h"

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        // Read-only files do not stop the removal, but make sure a test's chmod does not either.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, ending in "/".
    const std::string& Path() const { return path_; }
    // A real path below the folder ("/" separators).
    std::string Path(const std::string& relative) const { return path_ + relative; }

    // Writes a file below the folder, making its folders as needed.
    void Write(const std::string& relative, const std::string& content) const {
        std::filesystem::path file = Path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + Path(relative));
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Names of the entries directly in the folder (or in a folder below it), sorted.
    std::vector<std::string> List(const std::string& relative = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(relative)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

class TempAppFolder : public TempFolder {
  public:
    TempAppFolder() : saved_(AppPath) { AppPath = Path(); }
    ~TempAppFolder() { AppPath = saved_; }

  private:
    std::string saved_;
};
