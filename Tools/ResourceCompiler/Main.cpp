// tavro-rescomp --output TABLE.cpp INPUT.grc.i...
// Reads .grc files that went through the C preprocessor and writes the add-on's resource table.
// Faults in the input are reported as "file:line: error: message"; the exit code is then 1.

#include "GrcParser.hpp"
#include "IconFiles.hpp"
#include "TableWriter.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: tavro-rescomp --output TABLE.cpp INPUT...\n";
    return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

// Writes next to the target first, so a failed run never leaves a partial table behind.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!(file << text) || !file.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--output" && i + 1 < argc)
            output = argv[++i];
        else if (!argument.empty() && argument[0] == '-')
            return Usage();
        else
            inputs.push_back(argument);
    }
    if (output.empty() || inputs.empty())
        return Usage();

    ResourceCompiler::ResourceSet resources;
    try {
        for (const std::string& input : inputs) {
            std::string text;
            if (!ReadFile(input, text)) {
                std::cerr << input << ": error: cannot read the file\n";
                return 1;
            }
            ResourceCompiler::ParseGrc(text, input, resources);
        }
        ResourceCompiler::LoadIconFiles(resources);
    } catch (const ResourceCompiler::GrcError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tavro-rescomp: error: " << error.what() << "\n";
        return 1;
    }

    if (!WriteFile(output, ResourceCompiler::WriteResourceTable(resources))) {
        std::cerr << output << ": error: cannot write the file\n";
        return 1;
    }
    return 0;
}
