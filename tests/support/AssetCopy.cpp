/*
 * Edits are made on disk in a recursive copy of the assets: a JSON change reads the whole file,
 * patches the parsed document and writes it back, so later edits to the same file build on earlier
 * ones.
 */
#include "support/AssetCopy.h"

#include <filesystem>
#include <stdexcept>

namespace testing_support {

// dir_ is declared before root_, so the temp folder exists when this path is formed.
AssetCopy::AssetCopy() : root_(dir_.File("assets")) {
    std::filesystem::copy(MP_TEST_ASSETS_DIR, root_, std::filesystem::copy_options::recursive);
}

nlohmann::json AssetCopy::Read(const std::string& file) const {
    return nlohmann::json::parse(ReadFile(File(file)));
}

void AssetCopy::Write(const std::string& file, const nlohmann::json& doc) const {
    WriteFile(File(file), doc.dump(2));
}

void AssetCopy::Apply(const AssetEdit& edit) const {
    using Pointer = nlohmann::json::json_pointer;
    switch (edit.kind) {
        case AssetEdit::Kind::RemoveFile:
            if (!std::filesystem::remove(File(edit.file)))
                throw std::runtime_error("no asset file " + edit.file);
            return;
        case AssetEdit::Kind::Set: {
            nlohmann::json doc = Read(edit.file);
            // "replace" keeps an array's length; "add" appends with "/-" or
            // makes a new object member.
            const bool exists = doc.contains(Pointer(edit.pointer));
            doc = doc.patch(nlohmann::json::array(
                {{{"op", exists ? "replace" : "add"}, {"path", edit.pointer}, {"value", edit.value}}}));
            Write(edit.file, doc);
            return;
        }
        case AssetEdit::Kind::Erase: {
            nlohmann::json doc = Read(edit.file);
            // "remove" throws when the pointer finds nothing, so a mistyped pointer fails the test
            // instead of leaving the asset unchanged.
            doc = doc.patch(nlohmann::json::array({{{"op", "remove"}, {"path", edit.pointer}}}));
            Write(edit.file, doc);
            return;
        }
    }
}

}  // namespace testing_support
