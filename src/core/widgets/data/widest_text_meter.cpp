/*
 * Estimates each collected text from cached advances and shapes only those that could be the
 * widest. add merely collects; widest does the measuring in two passes, the first finding the
 * largest sum and the second shaping the texts near it. The caches outlive a call, so a later one
 * measures only characters and pairs not met before.
 */
#include "core/widgets/data/widest_text_meter.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Sums this close to the widest are shaped too: a ligature or a rounding the pairs miss stays within it.
constexpr qreal shapedWithin = 2.0;

} // namespace

WidestTextMeter::WidestTextMeter(const QFont& font)
    : m_font(font)
    , m_metrics(font)
{
}

void WidestTextMeter::add(const QString& text) { m_texts.insert(text); }

bool WidestTextMeter::sumsByPairs(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar character) {
        return character.isSurrogate() || character.isMark() || character.category() == QChar::Other_Format;
    });
}

qreal WidestTextMeter::advanceOf(QChar character)
{
    const auto known = m_advances.constFind(character.unicode());
    if (known != m_advances.cend())
        return *known;
    return *m_advances.insert(character.unicode(), m_metrics.horizontalAdvance(QString(character)));
}

qreal WidestTextMeter::kerningOf(QChar first, QChar second)
{
    // The first character fills the high 16 bits, so the order counts: "AV" is 0x00410056 and "VA"
    // 0x00560041.
    const quint32 key = (quint32(first.unicode()) << 16) | second.unicode();
    const auto known = m_kernings.constFind(key);
    if (known != m_kernings.cend())
        return *known;
    const QChar pair[] { first, second };
    // What the pair adds beyond its two characters, often negative: a pair of 17 px from two of 9
    // px gives -1.
    const qreal kerning = m_metrics.horizontalAdvance(QString(pair, 2)) - advanceOf(first) - advanceOf(second);
    return *m_kernings.insert(key, kerning);
}

qreal WidestTextMeter::summed(const QString& text)
{
    qreal width = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        width += advanceOf(text.at(at));
        if (at > 0)
            width += kerningOf(text.at(at - 1), text.at(at));
    }
    return width;
}

int WidestTextMeter::widest()
{
    const QFontMetrics shaping(m_font);
    int widest = 0;
    QHash<QString, qreal> sums;
    qreal widestSum = 0;
    for (const QString& text : std::as_const(m_texts)) {
        if (!sumsByPairs(text)) {
            widest = std::max(widest, shaping.horizontalAdvance(text));
            continue;
        }
        const qreal sum = summed(text);
        sums.insert(text, sum);
        widestSum = std::max(widestSum, sum);
    }
    // Texts of one sum shape alike: one of each is enough.
    QSet<qint64> shapedSums;
    // A pass of its own, since the limit is known only once every text is summed. With a widest
    // sum of 120, those under 118 are skipped; sums are compared in 64ths of a pixel, so
    // floating-point noise does not separate equal ones.
    for (auto text = sums.cbegin(); text != sums.cend(); ++text) {
        if (text.value() < widestSum - shapedWithin || shapedSums.contains(qRound64(text.value() * 64)))
            continue;
        shapedSums.insert(qRound64(text.value() * 64));
        widest = std::max(widest, shaping.horizontalAdvance(text.key()));
    }
    // The 0.01 keeps noise from costing a pixel: 84.003 gives 84, while 84.2 gives 85. Without
    // texts the answer is 0.
    return std::max(widest, int(std::ceil(widestSum - 0.01)));
}

} // namespace oravela
