#include "platform_services.h"
