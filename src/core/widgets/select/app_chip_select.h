#pragma once

#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_chip_shell.h"

#include <optional>

namespace oravela {

// A filter pill that picks one value ("Status", "Etapa"): it shows the chosen option's label, or its
// own label while nothing matches (and, with labelWhenEmpty, while the value is absent). Below 8 options
// it opens a short menu under the pill, from 8 on the searchable menu. A disabled chip does not open.
class AppChipSelect : public AppChipShell
{
    Q_OBJECT
    // The value a dialog compares to tell what the user changed.
    Q_PROPERTY(QVariant value READ value USER true)

public:
    static constexpr int searchableFrom = 8;

    explicit AppChipSelect(const QString& label = {}, QWidget* parent = nullptr);

    void setOptions(QList<AppSelectOption> options);
    const QList<AppSelectOption>& options() const { return m_options; }
    void setValue(const QVariant& value);
    QVariant value() const { return m_value; }
    void setLabel(const QString& label);
    void setLabelWhenEmpty(bool labelWhenEmpty);
    void setIcon(std::optional<AppIconKind> icon);
    void setManage(std::optional<AppSelectManage> manage);
    // Opens the menu, as a click does.
    void open();

Q_SIGNALS:
    // The user chose a value (never sent for setValue).
    void valueChanged(const QVariant& value);
    // The menu is about to open: a page may fill the options only then.
    void aboutToOpen();

private:
    void updateText();

    QList<AppSelectOption> m_options;
    QVariant m_value;
    QString m_label;
    bool m_labelWhenEmpty = false;
    std::optional<AppSelectManage> m_manage;
    bool m_open = false;
};

} // namespace oravela
