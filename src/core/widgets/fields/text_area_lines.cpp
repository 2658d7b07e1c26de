#include "core/widgets/fields/text_area_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

int textAreaVisualLines(const QPlainTextEdit* edit)
{
    int lines = 0;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return lines;
}

void fitTextArea(QPlainTextEdit* edit, int minLines, int maxLines)
{
    const int lines = std::clamp(textAreaVisualLines(edit), minLines, maxLines);
    // The contents margins already hold the frame (and the style sheet's padding) around the viewport.
    const QMargins margins = edit->contentsMargins();
    const int frame = margins.top() + margins.bottom();
    const int padding = int(2 * edit->document()->documentMargin());
    // Lines are laid out at the font's fractional spacing, and the field scrolls unless its viewport is a
    // little taller than them: the whole pixels above them and two more keep them still.
    const int text = int(std::ceil(lines * QFontMetricsF(edit->font()).lineSpacing()));
    edit->setFixedHeight(text + padding + frame + 2);
}

// Lines wrap again when the width changes, so the height follows a resize too.
class TextAreaLinesWatcher : public QObject
{
public:
    TextAreaLinesWatcher(QPlainTextEdit* edit, int minLines, int maxLines)
        : QObject(edit)
        , m_edit(edit)
        , m_min(minLines)
        , m_max(maxLines)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            fitTextArea(m_edit, m_min, m_max);
        return false;
    }

private:
    QPlainTextEdit* m_edit;
    int m_min;
    int m_max;
};

} // namespace

void keepTextAreaLines(QPlainTextEdit* edit, int minLines, int maxLines)
{
    new TextAreaLinesWatcher(edit, minLines, maxLines);
    QObject::connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, edit,
        [edit, minLines, maxLines] { fitTextArea(edit, minLines, maxLines); });
    fitTextArea(edit, minLines, maxLines);
}

} // namespace oravela
