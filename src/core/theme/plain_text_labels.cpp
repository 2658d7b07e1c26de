/*
 * Decides whether a label draws text literally or as markup. A dynamic property set by
 * showOwnMarkup is the mark that keepLabelPlain later reads to leave that label alone.
 */
#include "core/theme/plain_text_labels.h"

#include <QLabel>
#include <QTextDocument>

namespace oravela {

namespace {

constexpr const char* ownMarkupProperty = "oravelaOwnMarkup";

} // namespace

void keepLabelPlain(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->textFormat() != Qt::PlainText && !showsOwnMarkup(label))
        label->setTextFormat(Qt::PlainText);
}

void showOwnMarkup(QLabel* label, const QString& html)
{
    // The mark goes on first, so a polish at any later point finds it and keeps the rich format.
    label->setProperty(ownMarkupProperty, true);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

bool rendersMarkup(const QLabel* label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return false;
    case Qt::AutoText:
        return Qt::mightBeRichText(label->text());
    default:
        return true;
    }
}

bool showsOwnMarkup(const QLabel* label) { return label->property(ownMarkupProperty).toBool(); }

} // namespace oravela
