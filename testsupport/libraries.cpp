// Reading this program's mappings, and rewriting the library names a shared object asks for.
#include "testsupport/libraries.h"

#include <fstream>
#include <iterator>

namespace testsupport {

bool LibraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/" + name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CopyWithLibraryMissing(const std::string& from, const std::string& to,
                            const std::string& stem) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (stem.empty() || bytes.find(stem) == std::string::npos) {
        return false;
    }
    // The same length keeps every offset in the file as it was.
    std::string gone = stem;
    gone.back() = gone.back() == 'X' ? 'Y' : 'X';
    for (std::size_t at = bytes.find(stem); at != std::string::npos;
         at = bytes.find(stem, at + stem.size())) {
        bytes.replace(at, stem.size(), gone);
    }
    std::ofstream out(to, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

}  // namespace testsupport
