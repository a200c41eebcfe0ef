#include "race/CarMessage.h"
