// Windows has a read-only attribute, not permission bits; creating a
// symbolic link needs a privilege (and wine reports success but makes
// none); there is no ulimit and no FIFO in a folder; MoveFileExW writes
// the rename through, so no folder is flushed.
#include "unit/support/system_features.hpp"

namespace lumo::testing_support {

const SystemFeatures systemFeatures{false, false, false, false, false};

}  // namespace lumo::testing_support
