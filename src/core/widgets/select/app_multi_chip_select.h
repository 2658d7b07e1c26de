#pragma once

#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_chip_shell.h"

#include <QPointer>

#include <optional>

namespace oravela {

class MultiChipSelectPanel;

// A filter pill that picks any number of values ("Categoria", "Itens"). It reads its label with nothing
// chosen, the chosen option's label with one, and the label, ": " and the count with more. Its menu has
// a checkbox per option (a search box from 8 options, over labels only) and belongs to the filter bar's
// tap group, so choosing in it does not collapse an expanded filter bar. Disabled without options and
// without a manage entry.
class AppMultiChipSelect : public AppChipShell
{
    Q_OBJECT
    // The values a dialog compares to tell what the user changed.
    Q_PROPERTY(QVariantList selectedValues READ selectedValues USER true)

public:
    static constexpr int searchableFrom = 8;

    explicit AppMultiChipSelect(const QString& label = {}, QWidget* parent = nullptr);

    void setOptions(QList<AppSelectOption> options);
    const QList<AppSelectOption>& options() const { return m_options; }
    void setSelectedValues(QVariantList values);
    const QVariantList& selectedValues() const { return m_selected; }
    void setLabel(const QString& label);
    void setIcon(std::optional<AppIconKind> icon);
    void setManage(std::optional<AppSelectManage> manage);

    // Opens the menu, or closes it when open.
    void toggleMenu();
    MultiChipSelectPanel* openPanel() const;
    QString chipText() const;

Q_SIGNALS:
    // A fresh list after each check or uncheck by the user.
    void selectionChanged(const QVariantList& values);
    // The menu is about to open: a page may fill the options only then.
    void aboutToOpen();

private:
    void refresh();
    void toggleValue(const QVariant& value, bool checked);

    QList<AppSelectOption> m_options;
    QVariantList m_selected;
    QString m_label;
    std::optional<AppSelectManage> m_manage;
    QPointer<MultiChipSelectPanel> m_panel;
};

} // namespace oravela
