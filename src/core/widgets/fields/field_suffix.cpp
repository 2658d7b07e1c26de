/*
 * Pins a label to the right end of a line edit and reserves text margin for it, at construction
 * and again whenever the field is resized or restyled.
 */
#include "core/widgets/fields/field_suffix.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace oravela {

FieldSuffix::FieldSuffix(QLineEdit* field, const QString& suffix)
    : QObject(field)
    , m_field(field)
    , m_label(new QLabel(suffix, field))
{
    setObjectName(QStringLiteral("fieldSuffix"));
    m_label->setObjectName(QStringLiteral("fieldSuffixText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setProperty("textRole", QStringLiteral("muted"));
    // Clicks reach the field under it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    place();
}

QString FieldSuffix::text() const { return m_label->text(); }

bool FieldSuffix::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange))
        place();
    return QObject::eventFilter(watched, event);
}

void FieldSuffix::place()
{
    m_label->adjustSize();
    constexpr int inset = 12;
    const int x = m_field->width() - m_label->width() - inset;
    // A 40 px label in a 200 px field sits at x 148 and reserves 48 px on the right. In a 40 px
    // field x would be -12, so it is held at 0.
    m_label->move(std::max(0, x), (m_field->height() - m_label->height()) / 2);
    const QMargins margins = m_field->textMargins();
    m_field->setTextMargins(margins.left(), margins.top(), m_label->width() + 8, margins.bottom());
}

} // namespace oravela

#include "moc_field_suffix.cpp"
