/*
 * Answers each resource lookup with an invalid QVariant, whatever its type.
 */
#include "core/widgets/conversation/rich_bubble_document.h"

namespace oravela {

QVariant RichBubbleDocument::loadResource(int, const QUrl&) { return {}; }

} // namespace oravela

#include "moc_rich_bubble_document.cpp"
