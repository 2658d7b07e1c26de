#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// A digit mask whose result depends only on the text after each edit, so one instance can serve any
// number of fields (the phone fields). Pasting keeps the first digits up to the pattern's capacity;
// typing in the middle shifts later digits right and drops those past the capacity.
class StatelessDigitMask : public InputFormatter
{
public:
    explicit StatelessDigitMask(QString pattern);

    const QString& pattern() const { return m_pattern; }
    QString maskText(QStringView text) const;
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;

private:
    QString m_pattern;
};

} // namespace oravela
