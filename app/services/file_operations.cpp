#include "services/file_operations.h"
