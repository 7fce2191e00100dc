/*
 * Creates chains of folders and serves the program's parameters, either the platform's own or a
 * command line that a test installed. The test override lives in function-local statics, so it
 * exists before first use. Params copies it out under the mutex and falls back to the platform
 * list outside the lock.
 */
#include "classlib/core/fileutils.h"

#include <mutex>

#include "classlib/core/fileutils_platform.h"
#include "classlib/core/paths.h"

namespace {

std::mutex& TestingLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::vector<std::string>>& TestingParams() {
    static std::optional<std::vector<std::string>> params;
    return params;
}

std::vector<std::string> Params() {
    {
        std::lock_guard<std::mutex> guard(TestingLock());
        if (TestingParams()) return *TestingParams();
    }
    return FileUtilsPlatform::ProgramParams();
}

}  // namespace

bool ForceDirectories(const std::string& directory, std::vector<std::string>* made) {
    std::string dir = ExcludeTrailingBackslash(directory);
    if (dir.empty()) return !directory.empty() && DirectoryExists(directory);  // "\" is a root
    if (DirectoryExists(dir)) return true;
    std::string parent = ExtractFileDir(dir);
    // A drive or root gives itself as parent and cannot be created.
    if (!parent.empty() && parent.size() < dir.size() && !ForceDirectories(parent, made)) return false;
    if (CreateDir(dir)) {
        if (made) made->push_back(dir);
        return true;
    }
    // Another process may have made it meanwhile.
    return DirectoryExists(dir);
}

std::vector<std::string> ParseCommandLine(const std::string& commandLine) {
    std::vector<std::string> params;
    size_t i = 0, n = commandLine.size();
    // Every control character and space counts as blank; the unsigned char cast keeps bytes above
    // 127 from counting.
    auto blank = [&](size_t at) { return static_cast<unsigned char>(commandLine[at]) <= ' '; };
    for (;;) {
        while (i < n && blank(i)) ++i;
        if (i >= n) break;
        std::string param;
        bool quoted = false;
        for (; i < n && (quoted || !blank(i)); ++i) {
            // Quotes toggle anywhere in a parameter, not only at its start; an unclosed quote runs
            // to the end of the line.
            if (commandLine[i] == '"') quoted = !quoted;
            else param += commandLine[i];
        }
        params.push_back(std::move(param));
    }
    return params;
}

void SetCommandLineForTesting(std::optional<std::string> commandLine) {
    std::lock_guard<std::mutex> guard(TestingLock());
    if (commandLine) TestingParams() = ParseCommandLine(*commandLine);
    else TestingParams().reset();
}

int ParamCount() {
    std::vector<std::string> params = Params();
    // Entry 0 is the program name, so n entries give n - 1 parameters and an empty list gives 0.
    return params.empty() ? 0 : static_cast<int>(params.size()) - 1;
}

std::string ParamStr(int index) {
    // Index 0 comes from the platform even while a test command line is set.
    if (index == 0) return FileUtilsPlatform::ProgramFileName();
    std::vector<std::string> params = Params();
    if (index < 0 || static_cast<size_t>(index) >= params.size()) return std::string();
    return params[static_cast<size_t>(index)];
}
