#include "host/display.h"
