#include "ReaderFuzzSupport.hpp"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool IsFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Adds the member-name dictionary and, when fuzzing into a corpus folder (every input argument is
// a folder), the fixtures as a further, read-only corpus. A run on single inputs (reproducing a
// finding) keeps its arguments.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> added;
    static std::vector<char*> args;
    bool hasDictionary = false;
    bool hasFolder = false;
    bool onlyFolders = true;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, "-dict=", 6) == 0)
            hasDictionary = true;
        if (arg[0] == '-')
            continue;
        if (IsFolder(arg))
            hasFolder = true;
        else
            onlyFolders = false;
    }
    if (!hasDictionary)
        added.push_back(std::string("-dict=") + TAVRO_FUZZ_READERS_DICT);
    // New inputs go to the first folder, so the fixtures never come first.
    if (hasFolder && onlyFolders)
        added.push_back(TAVRO_FUZZ_SEEDS_DIR);
    args.assign(*argv, *argv + *argc);
    for (std::string& arg : added)
        args.push_back(arg.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}
