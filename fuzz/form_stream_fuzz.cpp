// The binary form-stream reader: reading components from it (as a new root
// and into an existing form) and converting it to layout text. Only the
// class library's exceptions escape; text converted from a stream converts
// back to a stream that gives the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "classlib/core/exceptions.h"
#include "classlib/core/filer.h"
#include "classlib/core/filer_test_classes.h"
#include "fuzz/fuzz_support.h"

using namespace filertest;

// The test classes log every property they are given. A log kept from one
// input to the next looks to libFuzzer like a leak, which sets off the leak
// checker on every input: each input's log is gone when the input is done.
struct TLogPerInput {
    ~TLogPerInput() { std::vector<std::string>().swap(Log()); }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TLogPerInput log;
    const std::string binary(reinterpret_cast<const char*>(data), size);
    ReadAsRootAndIntoForm(binary);
    std::string text;
    try {
        text = ObjectBinaryToText(binary);
    } catch (const Exception&) {
        return 0;
    }
    std::string back, again;
    try {
        back = ObjectTextToBinary(text);
        again = ObjectBinaryToText(back);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        fuzz::Fail("text converted from a form stream does not convert back");
    }
    fuzz::Check(again == text, "a form stream and its text differ after a round trip");
    return 0;
}
