#pragma once
// A 16-bit PCM WAV file written as it goes: the header is patched with the
// final sizes on Close() (or destruction), so a run that ends normally
// always leaves a playable file.
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavFile {
public:
    WavFile() = default;
    ~WavFile() { Close(); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // False (with the reason in *error) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, int channels, std::string* error);
    // Interleaved frames of `channels` samples each.
    void Write(const std::int16_t* samples, std::size_t frames);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

private:
    void WriteHeader(std::uint32_t dataBytes);
    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::uint64_t dataBytes_ = 0;
};

}  // namespace engine
