/*
 * Streams 16-bit samples to a WAV file whose sizes are unknown until the end. Open writes a header
 * with zero sizes, Write appends samples and counts their bytes, and Close rewrites the header in
 * place with the count.
 */
#include "engine/audio/WavFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// Low byte first whatever the host's order: 0x1234 is written as 34 12.
void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {
        static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
        static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>((v >> 24) & 0xFF)};
    std::fwrite(b, 1, 4, f);
}
}  // namespace

bool WavFile::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
    // Finishes a file still open from an earlier Open, so that its header gets patched.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    WriteHeader(0);
    return true;
}

// Must always write the same 44 bytes at offset 0, since Close overwrites the first header and
// samples follow directly. The RIFF size leaves out its own first 8 bytes, hence 36 plus the data:
// 4000 data bytes give 4036.
void WavFile::WriteHeader(std::uint32_t dataBytes) {
    const auto blockAlign = static_cast<std::uint16_t>(channels_ * 2);
    std::fwrite("RIFF", 1, 4, file_);
    Put32(file_, 36u + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    Put32(file_, 16);
    Put16(file_, 1);  // PCM
    Put16(file_, static_cast<std::uint16_t>(channels_));
    Put32(file_, static_cast<std::uint32_t>(sampleRate_));
    Put32(file_, static_cast<std::uint32_t>(sampleRate_) * blockAlign);
    Put16(file_, blockAlign);
    Put16(file_, 16);
    std::fwrite("data", 1, 4, file_);
    Put32(file_, dataBytes);
}

void WavFile::Write(const std::int16_t* samples, std::size_t frames) {
    if (!file_ || frames == 0) return;
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    // WAV is little-endian, as is every platform the game ships on.
    std::fwrite(samples, sizeof(std::int16_t), count, file_);
    dataBytes_ += count * sizeof(std::int16_t);
}

void WavFile::Close() {
    if (!file_) return;
    const auto bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFF0u));
    std::fseek(file_, 0, SEEK_SET);
    WriteHeader(bytes);
    std::fclose(file_);
    // Makes a second Close, such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace engine
