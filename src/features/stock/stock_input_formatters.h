#pragma once

#include "core/utils/input_formatter.h"

#include <QRegularExpression>

#include <memory>

namespace oravela {

// Keeps an edit only when the whole new text matches `pattern`; otherwise the field keeps its text and
// selection as they were.
class StockPatternFilter : public InputFormatter
{
public:
    explicit StockPatternFilter(QRegularExpression pattern);

    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;

private:
    QRegularExpression m_pattern;
};

// The filter of every stock quantity field: only digits, "." and "," get in (pasting "1 234,5 kg" leaves
// "1234,5"). Reading the text is readStockQuantityInput's job. Shared, made on first use.
std::shared_ptr<InputFormatter> stockQuantityInputFormatter();
// A kit component's quantity per kit: digits with at most one "," or "." and no sign.
std::shared_ptr<InputFormatter> stockComponentQuantityFormatter();

} // namespace oravela
