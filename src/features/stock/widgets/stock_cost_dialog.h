#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;

// Who may change which costs.
struct StockCostRights
{
    bool items = false;
    bool lots = false;
};

// Edits the unit cost of each lot of an item that still holds stock, or the item's own cost when it has no
// such lot (and always for a reusable item). Only rows that differ from what was loaded are sent, one
// after the other; `onSaved` is told after each.
class StockCostDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockCostDialog(QWidget* context, QJsonObject item, StockCostRights rights, std::function<void()> onSaved);

    QLineEdit* costField(const QString& rowId) const;

private:
    struct Row
    {
        QString id;
        QString label;
        bool lot = false;
        std::optional<qint64> loaded;
        QLineEdit* edit = nullptr;
    };

    void load();
    void showRows(const JsonList& lots);
    void showLoadFailure();
    void clearBody();
    bool canEdit() const;
    void save();
    QCoro::Task<> saveRows();

    QJsonObject m_item;
    StockCostRights m_rights;
    std::function<void()> m_onSaved;
    QWidget* m_body = nullptr;
    QList<Row> m_rows;
    QPushButton* m_confirm = nullptr;
    SaveAction* m_save = nullptr;
    bool m_loaded = false;
    bool m_savedAny = false;
};

// True when at least one cost was saved, also when a later one failed and the dialog was then left.
QCoro::Task<bool> showStockCostDialog(QWidget* context, QJsonObject item, StockCostRights rights);

} // namespace oravela
