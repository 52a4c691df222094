#pragma once
// Waits on the calling thread, as the batch run does between entries.
#include "platform_services.h"

namespace nuvelka {

class BlockingWaiter : public Waiter {
public:
    void waitMilliseconds(int milliseconds) override;
};

}  // namespace nuvelka
