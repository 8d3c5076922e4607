#include "host/clock.h"
