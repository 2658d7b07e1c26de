#pragma once

#include "features/crm/models/crm_value_range.h"

#include <QWidget>

namespace oravela {

class AppChipShell;
class AppIconButton;

// The filter control of the leads page: the range as a chip that opens the dialog, and a mark that clears it.
// It holds no range of its own: the page gives it the one in force.
class CrmValueRangeFilter : public QWidget
{
    Q_OBJECT

public:
    explicit CrmValueRangeFilter(QWidget* parent = nullptr);

    void setRange(const CrmValueRange& range);
    AppChipShell* chip() const { return m_chip; }
    AppIconButton* clearButton() const { return m_clear; }
    void open();

Q_SIGNALS:
    void rangeChanged(const CrmValueRange& range);

private:
    CrmValueRange m_range;
    AppChipShell* m_chip;
    AppIconButton* m_clear;
};

} // namespace oravela
