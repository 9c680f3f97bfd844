#include "services/create_html.h"
