/*
 * Builds a badge whose text is a count and its noun; countLabel() is static, so the same text can
 * be had without a widget.
 */
#include "core/widgets/data/count_badge.h"

#include "core/utils/plural_text.h"

namespace oravela {

CountBadge::CountBadge(
    int count, const QString& singular, const QString& plural, BadgeTone tone, QIcon icon, QWidget* parent)
    : AppBadge(countLabel(count, singular, plural), tone, std::move(icon), parent)
{
}

QString CountBadge::countLabel(int count, const QString& singular, const QString& plural)
{
    return countedText(count, singular, plural);
}

} // namespace oravela

#include "moc_count_badge.cpp"
