/*
 * Fills in the bytes of the icons in a parsed set, so it must run after parsing and before the
 * table is written.
 */
#include "IconFiles.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ResourceCompiler {

void LoadIconFiles(ResourceSet& set) {
    for (IconResource& icon : set.icons) {
        // A line marker may have set this file, so the folder is that of the named source, not
        // necessarily of the input.
        const std::filesystem::path path =
            std::filesystem::path(icon.where.file).parent_path() / icon.fileName;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw GrcError(icon.where, "cannot read icon file '" + path.string() + "'");
        icon.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad())
            throw GrcError(icon.where, "cannot read icon file '" + path.string() + "'");
    }
}

} // namespace ResourceCompiler
