#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QString>

namespace oravela {

// The advance of the widest of many one-line texts in one font, as QFontMetrics::horizontalAdvance gives it,
// without shaping each text: a column of 5,000 amounts shaped text by text held its page's first frame for
// tens of milliseconds. Each text is summed from its characters' advances and the kerning of each pair of
// them (each pair shaped once); only the texts that sum near the widest are shaped, and the answer is never
// below either figure. Texts whose characters combine (marks, surrogate pairs) are shaped whole.
class WidestTextMeter
{
public:
    explicit WidestTextMeter(const QFont& font);

    // A text repeated is counted once.
    void add(const QString& text);
    int widest();

private:
    static bool sumsByPairs(const QString& text);
    qreal summed(const QString& text);
    qreal advanceOf(QChar character);
    qreal kerningOf(QChar first, QChar second);

    QFont m_font;
    QFontMetricsF m_metrics;
    QSet<QString> m_texts;
    QHash<char16_t, qreal> m_advances;
    QHash<quint32, qreal> m_kernings;
};

} // namespace oravela
