// The set's pack and unpack over whole arrays (the steps are in transform_avx2_pack.h).
#include "transform_avx2_pack.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {

void AddPack(TransformKernels& k) {
  k.core.pack = Pack;
  k.core.unpack = Unpack;
}

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
