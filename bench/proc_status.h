#pragma once

#include <fstream>
#include <string>

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:", "RssAnon:"); 0 when absent.
inline long statusKb(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}
