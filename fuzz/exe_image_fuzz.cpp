// Where a program's image ends, read from the bytes of a template or a
// menu executable: from memory as the builder reads a template's head, and
// from a file as the runtime reads its own. Both give the same end, and the
// file is closed again.
#include <cstdint>
#include <cstdio>

#include "editor/exe_image/image_extent.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t inMemory = ProgramImageEnd(data, size);
    const std::string name = fuzz::ScratchName(".exe");
    fuzz::WriteFile(name, data, size);
    const int open = fuzz::OpenDescriptors();
    const int64_t inFile = ProgramImageEnd(name);
    std::remove(name.c_str());
    fuzz::Check(fuzz::OpenDescriptors() == open, "reading the image's end left its file open");
    fuzz::Check(inFile == inMemory, "the file and its bytes in memory give different ends");
    return 0;
}
