#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A data file opened for reading, only when it is a plain file: a FIFO, a
// device, a socket or a folder put where a picture, font or sound belongs is
// refused without being read, and opening never waits on anything. Each
// refusal says why, for the notices that name the file.
class TDataFile {
public:
    // Opens path as it is given (the caller resolves its case first).
    explicit TDataFile(const std::string& path);
    ~TDataFile();
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    // The refusal of a file that is not there.
    static constexpr const char* MISSING = "no such file";

    bool IsOpen() const { return descriptor_ >= 0; }
    // Why the file is not open, or empty when it is.
    const std::string& Failure() const { return failure_; }
    // Size in bytes of the open file.
    int64_t Size() const { return size_; }

    // The whole file, when it is no larger than maxBytes; otherwise nothing,
    // with the reason in Failure().
    std::optional<std::vector<uint8_t>> ReadAll(int64_t maxBytes);
    // A stdio stream over the file for libraries that read one; it belongs to
    // this object and is closed with it. Null when the file is not open.
    FILE* Stream();

private:
    void Refuse(std::string why);

    int descriptor_ = -1;
    FILE* stream_ = nullptr;
    int64_t size_ = 0;
    std::string failure_;
};
