#include "cut_texts.h"

#include "core/widgets/foundation/elided_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace oravela::tests {

namespace {

struct CutText
{
    const char* kind;
    QString text;
    int shown;
    int needed;
};

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

std::optional<CutText> cutLabel(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return std::nullopt;
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            return CutText { "wrapped label", text, label->height(), needed };
        return std::nullopt;
    }
    const int needed = widestLine(label->fontMetrics(), text);
    if (needed > room + 1)
        return CutText { "label", text, room, needed };
    // Elided by its screen, the whole text left in the tooltip.
    if (text.endsWith(u'…') && !label->toolTip().isEmpty() && label->toolTip().startsWith(text.chopped(1)))
        return CutText { "elided label", label->toolTip(), room, needed };
    return std::nullopt;
}

std::optional<CutText> cutButton(const QAbstractButton* button)
{
    const QString text = button->text();
    const auto* tool = qobject_cast<const QToolButton*>(button);
    if (text.isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
        return std::nullopt;
    // A button that shows its text whole without its padding says so by its minimum size hint.
    const QSize least = button->minimumSizeHint();
    const int needed
        = least.isValid() ? std::min(least.width(), button->sizeHint().width()) : button->sizeHint().width();
    if (needed > button->width() + 1)
        return CutText { "button", text, button->width(), needed };
    return std::nullopt;
}

std::optional<CutText> cutPlaceholder(const QLineEdit* edit)
{
    const QString placeholder = edit->placeholderText();
    if (placeholder.isEmpty() || !edit->text().isEmpty())
        return std::nullopt;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // Qt keeps two pixels at each side of the text.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    const int needed = edit->fontMetrics().horizontalAdvance(placeholder);
    if (needed > room)
        return CutText { "placeholder", placeholder, room, needed };
    return std::nullopt;
}

std::optional<CutText> cutText(const QWidget* widget)
{
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        // Its tooltip holds the whole text only while the text is cut (a screen may set one of its own).
        const bool wider = elided->sizeHint().width() > elided->width() + 1;
        if (!elided->text().isEmpty() && elided->toolTip() == elided->text() && wider)
            return CutText { "elided label", elided->text(), elided->width(), elided->sizeHint().width() };
        return std::nullopt;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return cutLabel(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return cutButton(button);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return cutPlaceholder(edit);
    return std::nullopt;
}

bool isInView(const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

} // namespace

QStringList cutTextsUnder(const QWidget* root)
{
    QStringList cut;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!isInView(widget))
            continue;
        if (const std::optional<CutText> found = cutText(widget)) {
            cut.append(QStringLiteral("%1 \"%2\" %3/%4")
                           .arg(QLatin1String(found->kind), found->text.simplified())
                           .arg(found->shown)
                           .arg(found->needed));
        }
    }
    return cut;
}

bool cutsItsText(const QWidget* widget) { return cutText(widget).has_value(); }

} // namespace oravela::tests
