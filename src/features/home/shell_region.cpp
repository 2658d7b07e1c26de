#include "features/home/shell_region.h"

#include "moc_shell_region.cpp"
