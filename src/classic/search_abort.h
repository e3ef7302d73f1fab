#pragma once

namespace tarn {

// Thrown by the time check and caught by searchRoot: leaves every node at once.
struct SearchAborted {};

}  // namespace tarn
