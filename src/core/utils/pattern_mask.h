#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// Keeps a digits-only field (CPF, CEP, date, time…) in its pattern while the user types. Text set from
// outside is re-read as a paste, so a loaded value and a typed one behave the same on the next key.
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
    bool canShow(QStringView text) const override;

private:
    void takeInputFrom(const QString& fieldText);

    QString m_pattern;
    QString m_raw;
    QString m_shown;
};

} // namespace oravela
