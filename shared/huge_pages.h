#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages,
// where it has them (Linux); elsewhere does nothing. Worth it for stores of many megabytes that
// are written once: in 4 KiB pages their first-touch page faults can cost more than the work.
void adviseHugePages(void* data, std::size_t bytes);
