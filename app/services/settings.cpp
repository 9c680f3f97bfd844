#include "services/settings.h"
