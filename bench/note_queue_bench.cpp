#include "console/note_queue.h"
