// Import of a demo season's games through the real binary against writing the two season files
// once in the same run, with the durability syncs and without them.
#pragma once

void ImportFigures(const char* binary);
