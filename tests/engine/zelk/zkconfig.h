// <zelk/zkconfig.h> and <zkconfig.h> name the same configuration.
#include "../zkconfig.h"
