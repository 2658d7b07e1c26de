#pragma once

#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/select/app_popup_panel.h"
#include "features/stock/models/stock_screen_fetch.h"

#include <QPointer>

#include <set>

class QCheckBox;
class QPushButton;

namespace oravela {

// A filter pill over the stock tags ("Quantidade", "Vencimento"): the label with the count of ticked tags
// in brackets, and a menu that shows each tag as its coloured badge with a tick box. The menu stays open
// while ticking, so several tags can be chosen in one go, and offers "Limpar" once something is ticked.
class StockTagFilterButton : public AppChipShell
{
    Q_OBJECT

public:
    explicit StockTagFilterButton(const QString& label, QWidget* parent = nullptr);

    void setOptions(QList<StockTagOption> options);
    void setSelected(std::set<QString> keys);
    const std::set<QString>& selected() const { return m_selected; }
    // Opens the menu, or closes it when open.
    void toggleMenu();
    AppPopupPanel* openMenu() const { return m_menu; }
    QString chipText() const;

Q_SIGNALS:
    // The whole set after each tick, untick or "Limpar" by the user.
    void selectionChanged(const std::set<QString>& keys);

private:
    void refresh();
    void buildMenu();
    void fillMenu();
    void syncMenu();
    void placeMenu();
    void change(std::set<QString> keys);

    QString m_label;
    QList<StockTagOption> m_options;
    std::set<QString> m_selected;
    QPointer<AppPopupPanel> m_menu;
    QList<QCheckBox*> m_boxes;
    QWidget* m_clearPart = nullptr;
};

} // namespace oravela
