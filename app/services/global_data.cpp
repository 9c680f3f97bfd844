#include "services/global_data.h"
