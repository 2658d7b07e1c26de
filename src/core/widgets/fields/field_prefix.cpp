/*
 * Lays a label over the start of a line edit and widens the left text margin to match, at
 * construction and again whenever the field is resized or restyled.
 */
#include "core/widgets/fields/field_prefix.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace oravela {

FieldPrefix::FieldPrefix(QLineEdit* field, const QString& prefix)
    : QObject(field)
    , m_field(field)
    , m_label(new QLabel(prefix, field))
{
    setObjectName(QStringLiteral("fieldPrefix"));
    m_label->setObjectName(QStringLiteral("fieldPrefixText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setProperty("textRole", QStringLiteral("muted"));
    // Clicks reach the field under it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    place();
}

QString FieldPrefix::text() const { return m_label->text(); }

bool FieldPrefix::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange))
        place();
    return QObject::eventFilter(watched, event);
}

void FieldPrefix::place()
{
    // The label takes its text's size first, since the centring and the margin are both computed
    // from it.
    m_label->adjustSize();
    // Where the field's own text would start.
    constexpr int inset = 16;
    m_label->move(inset, (m_field->height() - m_label->height()) / 2);
    const QMargins margins = m_field->textMargins();
    // The margin is set from the label's width rather than added to the old one, so repeated calls
    // do not widen it: a 20 px label gives 24.
    m_field->setTextMargins(m_label->width() + 4, margins.top(), margins.right(), margins.bottom());
}

} // namespace oravela

#include "moc_field_prefix.cpp"
