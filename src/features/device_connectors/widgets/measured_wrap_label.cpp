/*
 * Remembers a single height together with the width, text and font it was measured for, and
 * forgets it on any change event.
 */
#include "features/device_connectors/widgets/measured_wrap_label.h"

#include <QEvent>

namespace oravela {

MeasuredWrapLabel::MeasuredWrapLabel(const QString& text, QWidget* parent, const char* role)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    if (role)
        setProperty("textRole", QString::fromLatin1(role));
}

int MeasuredWrapLabel::heightForWidth(int width) const
{
    // One entry only: asking for 300, 200 and 300 again measures three times, while repeated asks
    // for 300 measure once.
    if (width != m_width || text() != m_text || font() != m_font) {
        m_height = QLabel::heightForWidth(width);
        m_width = width;
        m_text = text();
        m_font = font();
    }
    return m_height;
}

void MeasuredWrapLabel::changeEvent(QEvent* event)
{
    // Margins, indent and style change the room the text has.
    m_width = -1;
    QLabel::changeEvent(event);
}

} // namespace oravela

#include "moc_measured_wrap_label.cpp"
