/*
 * Returns the fixed ports in RemotePorts field order.
 */
#include "net/remote_ports.h"

RemotePorts fixed_remote_ports() { return {19760, 19761, 19762, 19767, 19768}; }
