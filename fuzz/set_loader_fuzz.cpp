// A fuzzed file as a winning-number set: loading, matching and the details
// layout must hold their invariants whatever the bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_require.h"
#include "details_layout.h"
#include "ini_file.h"
#include "winning_set.h"

namespace {

// A scratch folder for the run, removed when the fuzzer exits.
struct ScratchFolder {
    // Holds the folder path with a trailing "/", so a file name can be appended to it directly.
    std::string path;
    ScratchFolder()
    {
        char pattern[] = "/tmp/nuvelka-set-fuzz-XXXXXX";
        // mkdtemp creates the folder and writes its unique suffix over the six X's, so the pattern
        // must be a writable array and not a string literal.
        path = std::string(::mkdtemp(pattern)) + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& folder()
{
    // A function-local static is built on the first input and destroyed at exit, so every input in
    // a run shares one folder.
    static const ScratchFolder scratch;
    return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Truncation keeps a shorter input from carrying bytes left by a longer one.
    std::ofstream(folder() + "fuzz.dat", std::ios::binary | std::ios::trunc) << bytes;

    // Loads the set named "fuzz" from the folder just written.
    const nuvelka::LoadedSet set = nuvelka::loadTousen(folder(), "fuzz");
    require(set.numbers.grades.size() <= 6);
    for (const auto& grade : set.numbers.grades) {
        require(!grade.empty() && grade.size() <= 5);
        for (const std::string& number : grade)
            require(!number.empty() && number != "0");
    }
    // The inputs are empty, two digits, six digits, and seven digits with a leading zero.
    for (const char* input : {"", "12", "123456", "0123456"}) {
        const nuvelka::CheckResult result = nuvelka::checkTousen(set.numbers, input);
        require(result.Grade >= 0 && result.Grade <= static_cast<int>(set.numbers.grades.size()));
        require(result.NeedMore == 0 || result.NeedMore == 1);
    }

    const nuvelka::DetailsLayout layout = nuvelka::layoutDetails(nuvelka::IniFile::fromBytes(bytes));
    require(!layout.bands.empty() && layout.bands.size() <= 6);
    require(layout.outerHeight == layout.imageHeight + 75);
    return 0;
}
