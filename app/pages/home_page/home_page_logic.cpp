#include "pages/home_page/home_page_logic.h"
