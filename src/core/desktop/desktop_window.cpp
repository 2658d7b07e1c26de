#include "core/desktop/desktop_window.h"

#include "moc_desktop_window.cpp"
