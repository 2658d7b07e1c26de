#include "core/widgets/page/page_scroll_viewport.h"

#include "moc_page_scroll_viewport.cpp"
