// The attack-table folder search: environment, the executable's folder and the installed
// data folder compiled in by the build.
#include "protocol/dataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attackTables.h"
#include "platform/process.h"

#ifndef TAMARIND_INSTALLED_DATA
#define TAMARIND_INSTALLED_DATA "/usr/local/share/tamarind"
#endif
#ifndef TAMARIND_RELATIVE_DATA
#define TAMARIND_RELATIVE_DATA "../share/tamarind"
#endif

namespace protocol {

namespace {

// Leaves room for "/AFBRU" after the folder.
constexpr std::size_t LONGEST_FOLDER = DATA_PATH_SIZE - 16;

void setFolder(DataFolder& folder, const char* path, const char* why) {
    folder.why = why;
    if (std::strlen(path) > LONGEST_FOLDER) {
        // Never cut: a shortened path would name another folder.
        std::snprintf(folder.path, sizeof folder.path, "%.64s...", path);
        return;
    }
    std::snprintf(folder.path, sizeof folder.path, "%s", path);
    folder.usable = true;
}

}  // namespace

void findDataFolder(DataFolders& result) {
    result = DataFolders{};
    DataFolder* f = result.folders;
    setFolder(f[0], "", "working directory");

    // Room for a value too long to use, so that the message can show how it starts.
    static char fromEnvironment[4 * DATA_PATH_SIZE];
    if (platform::environmentValue(DATA_FOLDER_VARIABLE, fromEnvironment, sizeof fromEnvironment))
        setFolder(f[1], fromEnvironment, DATA_FOLDER_VARIABLE);

    char exeFolder[DATA_PATH_SIZE];
    platform::executableFolder(exeFolder, sizeof exeFolder);
    if (exeFolder[0] != '\0') {
        setFolder(f[2], exeFolder, "the engine's folder");
        char beside[DATA_PATH_SIZE];
        const int length = std::snprintf(beside, sizeof beside, "%s/%s", exeFolder, TAMARIND_RELATIVE_DATA);
        if (length > 0 && length < DATA_PATH_SIZE) setFolder(f[3], beside, "beside the engine");
    }
    setFolder(f[4], TAMARIND_INSTALLED_DATA, "installed");

    for (int i = 0; i < DATA_FOLDER_COUNT; ++i) {
        if (f[i].usable && board::firstMissingAttackFile(f[i].path) == nullptr) {
            result.chosen = i;
            return;
        }
    }
    // Name the file that no folder has; when each is somewhere but no folder has all
    // four, the first one the working directory lacks.
    for (const char* name : board::ATTACK_FILE_NAMES) {
        bool anywhere = false;
        for (const DataFolder& folder : result.folders) {
            if (!folder.usable) continue;
            char path[DATA_PATH_SIZE + 8];
            std::snprintf(path, sizeof path, "%s%s%s", folder.path, folder.path[0] != '\0' ? "/" : "", name);
            if (platform::fileReadable(path)) anywhere = true;
        }
        if (!anywhere) {
            result.missingFile = name;
            return;
        }
    }
    result.missingFile = board::firstMissingAttackFile("");
}

const char* chosenDataFolder(const DataFolders& result) {
    return result.chosen < 0 ? "" : result.folders[result.chosen].path;
}

void printFoldersTried(const DataFolders& result) {
    char workingDirectory[DATA_PATH_SIZE];
    platform::workingDirectory(workingDirectory, sizeof workingDirectory);
    bool first = true;
    for (const DataFolder& folder : result.folders) {
        if (folder.why[0] == '\0') continue;
        std::printf("%s%s (%s)", first ? "" : ", ", folder.path[0] != '\0' ? folder.path : workingDirectory,
                    folder.why);
        first = false;
    }
}

// The order, not the built-in folder itself: an installation under another prefix, or
// a package, finds its files beside the engine (step 4) and the built-in path is wrong.
void printDataSearchOrder(std::FILE* out) {
    std::fprintf(out,
                 "  1. the working directory\n"
                 "  2. the folder named by $%s, if set\n"
                 "  3. the engine's own folder\n"
                 "  4. %s beside it (an installation, whatever its prefix)\n"
                 "  5. share/tamarind under the prefix the engine was built for\n",
                 DATA_FOLDER_VARIABLE, TAMARIND_RELATIVE_DATA);
}

}  // namespace protocol
