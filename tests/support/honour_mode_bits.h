#pragma once
// Tests run as root in CI, where permission bits stop nobody. Root passes
// every permission check through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH;
// dropping both from this thread's effective set (they stay permitted and
// come back on destruction) makes mode bits count for root too. Plain C++, so
// that core tests can use it as well. On Windows, whose folders take no mode
// bits, both do nothing and a folder never refuses.
#ifdef _WIN32
#include <string>

namespace nuvelka::test {

class HonourModeBits {};

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string&) {}
    bool refuses = false;
};

}  // namespace nuvelka::test
#else
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace nuvelka::test {

class HonourModeBits {
public:
    HonourModeBits()
    {
        if (geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~HonourModeBits()
    {
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
    }
    HonourModeBits(const HonourModeBits&) = delete;
    HonourModeBits& operator=(const HonourModeBits&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A folder that refuses new entries to this thread, root included, as an
// installed program folder does; its mode is restored on destruction.
// `refuses` is false where even that does not stop this user.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder)
        : folder_(folder)
    {
        struct stat st {};
        if (stat(folder_.c_str(), &st) == 0)
            savedMode_ = st.st_mode & 07777;
        chmod(folder_.c_str(), 0555);
        refuses = faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0;
    }
    ~ReadOnlyFolder() { chmod(folder_.c_str(), savedMode_); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool refuses = false;

private:
    HonourModeBits honour_;
    std::string folder_;
    mode_t savedMode_ = 0700;
};

}  // namespace nuvelka::test
#endif
