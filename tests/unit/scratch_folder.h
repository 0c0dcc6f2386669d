// A fresh, empty folder under the system's temporary folder for one test, removed with
// everything in it when the test ends.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class ScratchFolder {
  public:
    // Draws random names until create_directory actually makes a new folder; a name that already
    // exists returns false and another is drawn.
    ScratchFolder() {
        std::random_device seed;
        for (;;) {
            Folder = std::filesystem::temp_directory_path() / ("vorlatch-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(Folder)) break;
        }
    }
    ~ScratchFolder() {
        // The error_code overload keeps remove_all from throwing in the destructor; a folder that
        // cannot be removed is left behind silently.
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    // Copying is deleted because each copy would remove the same folder when it ends.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (Folder / name).string(); }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Lists only the folder's direct entries, not what subfolders hold.
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const std::string& path) {
        // An unopenable file yields an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& data) {
        // Replaces any existing file; a failed open writes nothing and reports nothing.
        std::ofstream(path, std::ios::binary) << data;
    }

  private:
    std::filesystem::path Folder;
};
