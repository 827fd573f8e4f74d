#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The app's persistent data folder (the per-user folder, or --data-dir).
class DataFolder {
  public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file(const std::string& name) const { return root_ / name; }
    // Checks that the folder exists (creating it if its parent does) and can be written.
    // Returns an empty string when usable, else a one-line reason.
    static std::string prepare(const std::filesystem::path& root);

  private:
    std::filesystem::path root_;
};

}  // namespace engine
