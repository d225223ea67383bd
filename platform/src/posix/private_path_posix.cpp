/*
 * Checks, and where needed tightens, who may write to a path, by owner and mode bits; symbolic
 * links are refused.
 */
#include "platform/private_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OnlyThisUserMayChange(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return false;
    return status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool KeepToThisUser(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return false;
    // chmod runs only when group or others can write: 0664 becomes 0644, and 0600 stays untouched.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
        chmod(path.c_str(), status.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) != 0) {
        return false;
    }
    return OnlyThisUserMayChange(path);
}

}  // namespace platform
