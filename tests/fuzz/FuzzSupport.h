// What the fuzz targets share: a scratch folder of the process's own (in memory where the
// system has one, so the writes and syncs of a target cost little), the input as text or lines,
// and a quiet engine log (libFuzzer's own lines are what a run prints).
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace fuzzsupport {

// Created on first use, removed when the process ends.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path own = base / ("picnic_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(own);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return own;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input cut at every '\n' (the last piece too, even when empty).
inline std::vector<std::string> lines(std::string_view input) {
    std::vector<std::string> out;
    for (size_t from = 0;;) {
        const size_t end = input.find('\n', from);
        out.emplace_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return out;
        from = end + 1;
    }
}

// Only warnings, and those go to standard error, which the runs close.
inline void quietEngine() { eng::setLogEnabled(false); }

// A real abort that libFuzzer reports as a crash, with what broke.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                        \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

} // namespace fuzzsupport
