// The processor masks of this process's live threads, read from /proc, for the tests that watch
// which processors the library's threads keep to.
#pragma once

#include <dirent.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The processors each live thread of this process may run on, by thread id.
inline std::set<std::string> ThreadMasks(int& threads) {
  std::set<std::string> masks;
  threads = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return masks;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Cpus_allowed_list:", 0) == 0) {
        masks.insert(line.substr(line.find_first_not_of(" \t", 18)));
        ++threads;
      }
  }
  closedir(dir);
  return masks;
}

}  // namespace
