// Handing memory that publishing freed back to the system (glibc's malloc_trim).
#include "publish/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rurirud::publish {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace rurirud::publish
