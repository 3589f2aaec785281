#pragma once
#include <stdexcept>
#include <string>

namespace content {

// Bad content found while reading assets/. The message names the file, the
// entry, the field and the offending value, so that a designer can fix it
// without a debugger. Start-up turns it into exit status 2.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string entry, std::string field, std::string value, std::string problem)
        : std::runtime_error(Compose(file, entry, field, value, problem)),
          file_(std::move(file)),
          entry_(std::move(entry)),
          field_(std::move(field)),
          value_(std::move(value)) {}

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    const std::string& Field() const { return field_; }
    const std::string& Value() const { return value_; }

private:
    static std::string Compose(const std::string& file, const std::string& entry, const std::string& field,
                               const std::string& value, const std::string& problem) {
        std::string m = file;
        if (!entry.empty()) m += ": entry '" + entry + "'";
        if (!field.empty()) m += ": field '" + field + "'";
        if (!value.empty()) m += ": value " + value;
        m += ": " + problem;
        return m;
    }
    std::string file_, entry_, field_, value_;
};

}  // namespace content
