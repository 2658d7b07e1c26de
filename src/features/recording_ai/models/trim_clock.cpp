/*
 * Turns typed clock text into seconds in one pass, largest unit first, and refuses the whole text
 * at the first bad piece.
 */
#include "features/recording_ai/models/trim_clock.h"

#include <QRegularExpression>
#include <QStringList>

namespace oravela {

std::optional<double> parseTrimClock(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+(\\.[0-9]+)?\\s*$"));
    const QStringList pieces = text.trimmed().replace(u',', u'.').split(u':');
    if (pieces.size() > 3 || pieces.first().trimmed().isEmpty())
        return std::nullopt;
    double seconds = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        if (!number.match(pieces[i]).hasMatch())
            return std::nullopt;
        const double value = pieces[i].trimmed().toDouble();
        if (i > 0 && value >= 60)
            return std::nullopt;
        // What came before grows by 60 per piece: "1:02:03" goes 1, 62, 3723, and "90:00" gives
        // 5400.
        seconds = seconds * 60 + value;
    }
    return seconds;
}

} // namespace oravela
