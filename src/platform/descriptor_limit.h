#pragma once

// Raises the process's soft limit on open descriptors to its hard limit, so
// that client connections cannot take the last descriptors the program needs
// for its files. Returns the soft limit now in force.
long raise_descriptor_limit();

// The soft limit on open descriptors in force; -1 when it cannot be read.
long descriptor_limit();
