#pragma once
// A private copy of the shipped assets folder, for tests that break one
// thing in it and check what the loader or the program says about it.
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

namespace testing_support {

// One change to a copied assets folder: set a value at a JSON pointer
// (appending with ".../-"), erase the value at a pointer, or remove the file.
struct AssetEdit {
    enum class Kind { Set, Erase, RemoveFile };
    Kind kind = Kind::Set;
    std::string file;     // relative to the assets folder, e.g. "levels/level_02.json"
    std::string pointer;  // e.g. "/enemies/brute/health"
    nlohmann::json value;

    static AssetEdit Set(std::string file, std::string pointer, nlohmann::json value) {
        return {Kind::Set, std::move(file), std::move(pointer), std::move(value)};
    }
    static AssetEdit Erase(std::string file, std::string pointer) {
        return {Kind::Erase, std::move(file), std::move(pointer), {}};
    }
    static AssetEdit RemoveFile(std::string file) { return {Kind::RemoveFile, std::move(file), {}, {}}; }
};

class AssetCopy {
public:
    // Copies the shipped assets into a fresh temp folder.
    AssetCopy();

    // The copied assets folder.
    const std::string& Root() const { return root_; }
    std::string File(const std::string& name) const { return root_ + "/" + name; }

    nlohmann::json Read(const std::string& file) const;
    void Write(const std::string& file, const nlohmann::json& doc) const;
    void Apply(const AssetEdit& edit) const;

private:
    TempDir dir_;
    std::string root_;
};

}  // namespace testing_support
