#include "services/service_locator.h"
