#pragma once

#include "core/utils/app_select_option.h"

#include <QWidget>


namespace oravela {

struct OptionRowFlags
{
    bool dense = false;
    bool wrap = false;
    bool inheritStyle = false;
};

// One option as a row: a colour dot, an avatar, the label (one line with "…" unless `wrap`) and the
// subtitle as a code badge when it differs from the label. Dense rows sit in closed fields.
class AppSelectOptionRow : public QWidget
{
    Q_OBJECT

public:
    using Flags = OptionRowFlags;

    explicit AppSelectOptionRow(const AppSelectOption& option, Flags flags = {}, QWidget* parent = nullptr);

    const AppSelectOption& option() const { return m_option; }

private:
    AppSelectOption m_option;
};

} // namespace oravela
