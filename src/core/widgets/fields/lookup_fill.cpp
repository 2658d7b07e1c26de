/*
 * put asks mayFill, writes the answer through setMaskedText and records the resulting text, which
 * the next mayFill compares with the field.
 */
#include "core/widgets/fields/lookup_fill.h"

#include "core/widgets/fields/input_formatter_binding.h"

#include <QLineEdit>

namespace oravela {

LookupFill::LookupFill(QObject* parent)
    : QObject(parent)
{
}

bool LookupFill::mayFill(const QLineEdit* edit) const
{
    if (!edit)
        return false;
    const QString shown = edit->text();
    if (shown.trimmed().isEmpty())
        return true;
    const auto filled = m_filled.constFind(edit);
    return filled != m_filled.constEnd() && filled.value() == shown;
}

bool LookupFill::put(QLineEdit* edit, const QString& value)
{
    const QString text = value.trimmed();
    if (!mayFill(edit))
        return false;
    if (text.isEmpty()) {
        if (m_filled.contains(edit))
            edit->clear();
        m_filled.remove(edit);
        return true;
    }
    if (edit->text() != text)
        setMaskedText(edit, text);
    // The keys are bare pointers: an entry outliving its field could match a new one made at the
    // same address.
    if (!m_filled.contains(edit))
        connect(edit, &QObject::destroyed, this, [this, edit] { m_filled.remove(edit); });
    // Stores the text as shown, since a mask may have reshaped the value.
    m_filled.insert(edit, edit->text());
    if (edit->hasFocus())
        edit->selectAll();
    return true;
}

} // namespace oravela

#include "moc_lookup_fill.cpp"
