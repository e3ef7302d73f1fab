#include "commands.h"

namespace tarn::tool {

int searchCommand(const Arguments&) { return fail("not built yet"); }
int benchCommand(const Arguments&) { return fail("not built yet"); }

}  // namespace tarn::tool
