#pragma once

#include "core/api/retried_write.h"
#include "core/navigation/app_nav_item.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>

class QPushButton;

namespace oravela {

class BusySpinner;
class MenuCustomizerList;

struct SidebarCustomizeResult
{
    QStringList order;
    QStringList hidden;
    bool restoreDefaults = false;
};

// "Personalizar menu": the offered entries grouped by section, each with a tick box (unticked: hidden) and
// dragged to a new place within its section. Closes with a SidebarCustomizeResult as a QVariantMap
// ("order", "hidden", "restoreDefaults"), or nothing when cancelled.
class MenuCustomizerDialog : public AppDialog
{
    Q_OBJECT

public:
    static constexpr auto answerKey = "menu_customizer";

    MenuCustomizerDialog(
        const QList<AppNavItem>& offered, const QStringList& order, const QSet<QString>& hidden, QWidget* parent);

    // Moves entry `from` to `to` (entry positions, headers not counted), as a drag does.
    void moveEntry(int from, int to);

    // Stores a result ("Salvar" or "Restaurar padrão") before the dialog closes with it, calling back with nothing
    // once it was stored, else with why not; one not stored keeps the dialog open with the user's choices (the
    // same choice again after a lost answer goes under the first key). Without it the dialog just closes.
    using Save
        = std::function<void(const SidebarCustomizeResult& result, std::function<void(std::exception_ptr)> done)>;
    void setSave(Save save) { m_save = std::move(save); }

    static SidebarCustomizeResult resultFrom(const QVariant& value);

private:
    void finish(bool restoreDefaults, BusySpinner* spinner);
    void setSaving(bool saving, BusySpinner* spinner);
    void renderRows();
    void readDrop();
    // Alt+Up or Alt+Down on a row: the entry moves one place, still the current row.
    void moveByKeys(int fromRow, int toRow);
    QVariant result(bool restoreDefaults) const;

    QList<AppNavItem> m_ordered;
    QSet<QString> m_visible;
    MenuCustomizerList* m_list;
    QList<QWidget*> m_controls;
    Save m_save;
    RetriedWrite<QVariant> m_writes;
    bool m_saving = false;
};

} // namespace oravela
