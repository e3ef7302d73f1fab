#include "commands.h"

namespace tarn::tool {

int evalCommand(const Arguments&) { return fail("not built yet"); }

}  // namespace tarn::tool
