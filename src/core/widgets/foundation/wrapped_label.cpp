/*
 * Builds QLabels that wrap and show their text as plain text; the row variant starts from the
 * general one, without a role, and adds its own colour and size.
 */
#include "core/widgets/foundation/wrapped_label.h"

#include "core/widgets/foundation/own_text_color.h"

#include <QLabel>

namespace oravela {

QLabel* makeWrappedLabel(const QString& text, QWidget* parent, const char* role)
{
    auto* label = new QLabel(text, parent);
    // Left to itself, a QLabel guesses the format and would draw text that looks like HTML as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

QLabel* makeRowTextLabel(const QString& text, QWidget* parent, const QColor& color, int pixelSize)
{
    QLabel* label = makeWrappedLabel(text, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOwnTextColor(label, color);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace oravela
