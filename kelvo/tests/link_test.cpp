// What the kelvo program links, read from its dynamic section: never FluidSynth, whose
// libraries load only with the music module the first time a piece is to sound.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// `Needed` loads a whole ELF file, checks its magic bytes and picks the 32-bit or 64-bit
// structures; this template then walks the section headers to each dynamic section and collects
// the names of its needed entries. `Names` searches that list for the tests. Offsets come from the
// file itself, so each is checked against the file size before it is read, and a file too short
// for its header gives an empty list. Fields are taken as stored, so the file must have the byte
// order of the machine running the test.
template <typename Header, typename Section, typename Dynamic>
std::vector<std::string> NeededOf(const std::vector<char>& file) {
    std::vector<std::string> needed;
    if (file.size() < sizeof(Header)) {
        return needed;
    }
    Header header;
    std::memcpy(&header, file.data(), sizeof header);
    const auto section = [&](std::size_t index, Section* out) {
        const std::size_t at = header.e_shoff + index * header.e_shentsize;
        if (index >= header.e_shnum || at + sizeof(Section) > file.size()) {
            return false;
        }
        // Copied out rather than cast, since an offset in the file need not suit the alignment of
        // the structure.
        std::memcpy(out, file.data() + at, sizeof(Section));
        return true;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Section dynamic;
        Section strings;
        // `sh_link` of a dynamic section is the index of the string table that holds its names.
        // Without that table the entries cannot be turned into names, so the section is passed
        // over.
        if (!section(i, &dynamic) || dynamic.sh_type != SHT_DYNAMIC ||
            !section(dynamic.sh_link, &strings)) {
            continue;
        }
        for (std::size_t at = dynamic.sh_offset;
             at + sizeof(Dynamic) <= dynamic.sh_offset + dynamic.sh_size &&
             at + sizeof(Dynamic) <= file.size();
             at += sizeof(Dynamic)) {
            Dynamic entry;
            std::memcpy(&entry, file.data() + at, sizeof entry);
            // A null tag ends the list, even if the section has room for more entries.
            if (entry.d_tag == DT_NULL) {
                break;
            }
            // The value is an offset into the string table: a table at 1000 and a value of 27 put
            // the name at 1027. For other tags the sum may mean nothing, so it is used only once
            // the tag is known.
            const std::size_t name = strings.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < file.size()) {
                // The length is capped at the end of the file, in case no terminating zero
                // follows.
                needed.emplace_back(file.data() + name,
                                    strnlen(file.data() + name, file.size() - name));
            }
        }
    }
    return needed;
}

// The libraries an ELF file names as needed, in its own order.
std::vector<std::string> Needed(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    // A file that could not be opened arrives here empty and is reported the same way. The size
    // check comes first, so that the magic and class bytes can be read.
    if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) {
        ADD_FAILURE() << path << " is no ELF file";
        return {};
    }
    return file[EI_CLASS] == ELFCLASS64 ? NeededOf<Elf64_Ehdr, Elf64_Shdr, Elf64_Dyn>(file)
                                        : NeededOf<Elf32_Ehdr, Elf32_Shdr, Elf32_Dyn>(file);
}

// Matches from the start of the name, so `libQt6Widgets.so` also finds `libQt6Widgets.so.6`.
bool Names(const std::vector<std::string>& needed, const std::string& library) {
    return std::any_of(needed.begin(), needed.end(),
                       [&](const std::string& name) { return name.rfind(library, 0) == 0; });
}

TEST(KelvoProgram, LinksQtButNotFluidSynth) {
    const std::vector<std::string> needed = Needed(KELVO_PROGRAM);
    // Guards the check below: an empty list would also lack FluidSynth, so Qt must be found to
    // show that the list was read.
    EXPECT_TRUE(Names(needed, "libQt6Widgets.so")) << testing::PrintToString(needed);
    EXPECT_FALSE(Names(needed, "libfluidsynth.so")) << testing::PrintToString(needed);
}

// The reader does see FluidSynth where it is linked: in the module the program loads.
TEST(KelvoProgram, MusicModuleLinksFluidSynth) {
    const std::vector<std::string> needed = Needed(VARN_FLUID_MODULE);
    EXPECT_TRUE(Names(needed, "libfluidsynth.so")) << testing::PrintToString(needed);
    EXPECT_FALSE(Names(needed, "libQt6Core.so")) << testing::PrintToString(needed);
}

}  // namespace
