/*
 * Escaped text goes into a pre-wrap paragraph, since HTML would otherwise collapse its spaces and
 * line breaks.
 */
#include "core/widgets/foundation/plain_tool_tip.h"

#include <QTextDocument>

namespace oravela {

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace oravela
