#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/appointment_form/money/models/appointment_money_context.h"
#include "features/appointment_form/money/models/appointment_money_state.h"
#include "features/stock/stock_picker.h"

#include <functional>

class QVBoxLayout;

namespace oravela {

class AppointmentCompositionLoader;

// The supplies of the main activity and of each further activity, one tab each, edited in place in the
// form's state: closing keeps every change.
class CompositionDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("appointment_composition");

    CompositionDialog(QWidget* context, AppointmentMoneyState& state, const AppointmentMoneyContext& money,
        AppointmentCompositionLoader& loader);

Q_SIGNALS:
    // The user changed a list (the form redraws its supplies tile).
    void edited();

private:
    struct Tab
    {
        QString label {};
        // None for the main activity.
        std::optional<int> rowKey {};
    };

    void selectTab(int index);
    QList<Tab> tabs() const;
    void rebuild();
    void addTabContent(const Tab& tab);
    void addSupplyRows(const Tab& tab, SupplyComposition& composition);
    void addRecurrenceToggle();
    SupplyComposition* compositionOf(const Tab& tab);
    void changeQuantity(const Tab& tab, int index, std::optional<double> quantity);
    void addPickButton(const Tab& tab);
    void pickSupplies(const Tab& tab);
    void applyPicked(const Tab& tab, const JsonList& items, const StockPickList& picked);

    AppointmentMoneyState& m_state;
    const AppointmentMoneyContext& m_money;
    AppointmentCompositionLoader& m_loader;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_tab = 0;
    bool m_loadingStock = false;
};

} // namespace oravela
