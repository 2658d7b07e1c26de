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

// How an option looks wherever it is drawn (menus, closed fields), so the two never disagree.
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
