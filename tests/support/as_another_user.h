#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

// For the file system, within one scope, another user than the owner of the
// test's files: root reads and writes every file, so as root this thread poses
// as nobody.
class AsAnotherUser {
public:
    AsAnotherUser() {
        if (::geteuid() == 0) ::setfsuid(65534);
    }
    ~AsAnotherUser() {
        if (::geteuid() == 0) ::setfsuid(0);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;
};
