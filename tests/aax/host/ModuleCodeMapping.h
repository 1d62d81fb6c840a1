#pragma once

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kestrane::aaxtest
{
    // Whether the process's memory map holds the code of the file at this path: a mapping
    // that may execute. The sanitizers' symbolizer may keep parts of a file mapped to read
    // its debug information, but never as code; the loader maps a module's code executable.
    inline bool codeIsMapped (const std::string& path)
    {
        char resolved[PATH_MAX];

        if (realpath (path.c_str(), resolved) == nullptr)
            return false;

        const std::string file (resolved);
        std::ifstream maps ("/proc/self/maps");
        std::string address, permissions, rest;

        while (maps >> address >> permissions && std::getline (maps, rest))
            if (permissions.find ('x') != std::string::npos && rest.size() >= file.size()
                 && rest.compare (rest.size() - file.size(), std::string::npos, file) == 0)
                return true;

        return false;
    }
}
