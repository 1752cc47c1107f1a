// SPDX-License-Identifier: MIT
// Runs a fuzz target once on each input file named on the command line, or on each file in a named
// folder, so that the targets build with any compiler and their corpus is replayed by every test run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

[[nodiscard]] bool replay(const std::filesystem::path& file)
{
    // Named first, so that whatever ends the run on this input, a failed check or a sanitizer, it is
    // clear which input it was.
    std::cerr << "replay: " << file.string() << std::endl;
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> bytes;
    if (stream)
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (!stream.is_open() || stream.bad()) {
        std::cerr << "replay: cannot read " << file << '\n';
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path path = argv[k];
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
                if (!entry.is_regular_file())
                    continue;
                if (!replay(entry.path()))
                    return 1;
                ++replayed;
            }
        } else if (!replay(path)) {
            return 1;
        } else {
            ++replayed;
        }
        if (error) {
            std::cerr << "replay: cannot list " << path << ": " << error.message() << '\n';
            return 1;
        }
    }
    // A run that replayed nothing would pass while testing nothing.
    if (replayed == 0) {
        std::cerr << "replay: no input files\n";
        return 1;
    }
    std::cout << "replay: " << replayed << " inputs\n";
    return 0;
}
