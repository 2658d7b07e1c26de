#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/models/stock_kit_composition.h"

#include <qcoro/qcorotask.h>

namespace oravela {

class SaveAction;
class StockKitCompositionSection;
class StockKitCompositionWriter;

// "Alterar composição" of a kit's window: the item form's composition box over the registered components,
// saved with the item form's writes ("Salvar composição" closes only once every write went through).
class StockKitCompositionDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockKitCompositionDialog(QWidget* context, QString kitId, const JsonList& candidates, const JsonList& components);

    StockKitComposition& composition() { return m_composition; }
    StockKitCompositionSection* section() const { return m_section; }
    void save();

private:
    void pick();

    QString m_kitId;
    StockKitComposition m_composition;
    StockKitCompositionSection* m_section = nullptr;
    StockKitCompositionWriter* m_writer = nullptr;
    SaveAction* m_save = nullptr;
};

// True once the new composition was written; false when closed without saving (also after a failed save,
// whose earlier writes stay made).
QCoro::Task<bool> showStockKitCompositionDialog(
    QWidget* context, QString kitId, JsonList candidates, JsonList components);

} // namespace oravela
