// Where the engine finds its four attack-table files, so that it runs from any
// folder: the working directory, then $TAMARIND_DATA_DIR, then the executable's own
// folder, then the data folder beside an installed executable (../share/tamarind),
// then the data folder of the installation it was built for. The first folder that
// holds all four files is used for all four: tables from two builds never mix.
#pragma once

#include <cstdio>

namespace protocol {

constexpr const char* DATA_FOLDER_VARIABLE = "TAMARIND_DATA_DIR";
constexpr int DATA_FOLDER_COUNT = 5;
constexpr int DATA_PATH_SIZE = 4096;

struct DataFolder {
    char path[DATA_PATH_SIZE] = "";  // "" is the working directory, as it always was
    const char* why = "";            // how the folder came to be tried, for messages
    bool usable = false;             // false: not set, not found, or too long a path
};

struct DataFolders {
    DataFolder folders[DATA_FOLDER_COUNT];
    int chosen = -1;                    // the first folder holding all four files; -1: none
    const char* missingFile = nullptr;  // when none: the file to name in the message
};

// Tries the folders in their order. Reads the environment and the executable's path only;
// a folder from the environment is only ever read from.
void findDataFolder(DataFolders& result);

// "" for the working directory, else the chosen folder (valid while result lives).
const char* chosenDataFolder(const DataFolders& result);

// The folders tried, each with how it came to be tried, on one line, for the message
// that follows "file error.".
void printFoldersTried(const DataFolders& result);

// The folders in the order they are tried, for --help.
void printDataSearchOrder(std::FILE* out);

}  // namespace protocol
