/*
 * Reduces text to plain forms that are easy to compare.
 */
#include "text_fold.h"

namespace oravela::dev {

QString foldedText(const QString& text)
{
    // Form D splits "é" into "e" and a combining accent, which the loop then drops: "São" ends as
    // "sao".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

} // namespace oravela::dev
