#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// The digit mask of one field (CPF, CEP, date, time…). It remembers the digits it holds; a text that
// reached the field without passing through the mask (a loaded record, a date chosen in a picker) is
// taken as if it had been pasted into the empty field, and the next edit works on it.
class PatternMask : public InputFormatter
{
public:
    explicit PatternMask(QString pattern, const QString& initialText = {});

    const QString& pattern() const { return m_pattern; }
    // The masked form of a raw value, computed without touching this mask's input.
    QString maskText(QStringView raw) const;
    // The digits the field holds.
    const QString& unmaskedText() const { return m_raw; }
    // Replaces the remembered input with `text`; answers its masked form.
    QString resetTo(QStringView text);

    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;

private:
    void takeInputFrom(const QString& fieldText);

    QString m_pattern;
    QString m_raw;
    QString m_shown;
};

} // namespace oravela
