#include "race/PlayerMessage.h"
