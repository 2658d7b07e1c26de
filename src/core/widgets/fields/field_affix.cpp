/*
 * Lays a text mark or a control over one end of a line edit and reserves space for it through the
 * text margins. Both constructors place it at once, and an event filter repeats this when the
 * field changes size or style.
 */
#include "core/widgets/fields/field_affix.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace oravela {

// m_mark is initialised from m_label, so m_label must stay declared before it in the class.
FieldAffix::FieldAffix(QLineEdit* field, const QString& text, Side side)
    : QObject(field)
    , m_field(field)
    , m_label(new QLabel(text, field))
    , m_mark(m_label)
    , m_side(side)
{
    setObjectName(QStringLiteral("fieldAffix"));
    m_label->setObjectName(QStringLiteral("fieldAffixText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setProperty("textRole", QStringLiteral("muted"));
    // Clicks reach the field under it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    place();
}

// m_label stays null here, which is how text() and place() tell a control from a text mark. The
// control still receives its own clicks.
FieldAffix::FieldAffix(QLineEdit* field, QWidget* control, Side side)
    : QObject(field)
    , m_field(field)
    , m_mark(control)
    , m_side(side)
{
    setObjectName(QStringLiteral("fieldAffix"));
    control->setParent(field);
    field->installEventFilter(this);
    place();
}

QString FieldAffix::text() const { return m_label ? m_label->text() : QString(); }

bool FieldAffix::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange))
        place();
    return QObject::eventFilter(watched, event);
}

void FieldAffix::place()
{
    m_mark->adjustSize();
    const int y = (m_field->height() - m_mark->height()) / 2;
    const QMargins margins = m_field->textMargins();
    if (m_side == Side::start) {
        // Where the field's own text would start.
        constexpr int inset = 16;
        m_mark->move(inset, y);
        m_field->setTextMargins(m_mark->width() + 4, margins.top(), margins.right(), margins.bottom());
        return;
    }
    // A control keeps only the frame's width from the edge; a mark lines up with the text's inset.
    const int inset = m_label ? 12 : 2;
    m_mark->move(std::max(0, m_field->width() - m_mark->width() - inset), y);
    // Just this side's margin is replaced, so a start and an end affix can share a field and
    // repeated calls do not add up. A 30 px label in a 200 px field sits at x 158 and reserves 38
    // px.
    m_field->setTextMargins(margins.left(), margins.top(), m_mark->width() + 8, margins.bottom());
}

} // namespace oravela

#include "moc_field_affix.cpp"
