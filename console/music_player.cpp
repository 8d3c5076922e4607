#include "console/music_player.h"
