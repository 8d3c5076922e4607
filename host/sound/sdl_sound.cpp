#include "host/sound.h"
