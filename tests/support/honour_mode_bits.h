#pragma once
// Tests run as root in CI, where permission bits stop nobody. Root passes
// every permission check through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH;
// dropping both from this thread's effective set (they stay permitted and
// come back on destruction) makes mode bits count for root too. Plain C++, so
// that core tests can use it as well.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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

}  // namespace nuvelka::test
