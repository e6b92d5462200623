#include "hopper/Pools/PoolInformer.h"
