#include "commands.h"

namespace tarn::tool {

int perftCommand(const Arguments&) { return fail("not built yet"); }
int divideCommand(const Arguments&) { return fail("not built yet"); }
int movesCommand(const Arguments&) { return fail("not built yet"); }
int capturesCommand(const Arguments&) { return fail("not built yet"); }

}  // namespace tarn::tool
