#include "services/data_layer.h"
