// What making every stored game durable costs.
#pragma once

// Prints one line per file system measured: the current folder's (the disk a season in it lives
// on) and /dev/shm's (memory) when that is another one.
void DurabilityFigures();
