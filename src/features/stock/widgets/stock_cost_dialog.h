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

// One cost field per lot with a balance; a reusable item, or one whose lots are all empty, gets a single
// field for its registered cost. Rows equal to what was loaded are skipped; the others go one by one, and
// `onSaved` hears of each.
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

// Whether any row reached the service, even if the user gave up after a later row failed.
QCoro::Task<bool> showStockCostDialog(QWidget* context, QJsonObject item, StockCostRights rights);

} // namespace oravela
