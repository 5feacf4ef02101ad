// Placeholder until this generator is written; it writes nothing yet.
#include "Generators.h"

namespace content {
void generateColouring(Pack&) {}
}  // namespace content
