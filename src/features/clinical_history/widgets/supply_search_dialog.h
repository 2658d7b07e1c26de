#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace oravela {

// Finds one stock item by typing (two letters at least), leaving out the categories the clinic hid.
class SupplySearchDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("supply_search");

    explicit SupplySearchDialog(QWidget* context);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* results() const { return m_results; }
    bool isSearching() const { return m_searching > 0; }

private:
    QCoro::Task<> search(QString text);
    void showResults();

    QLineEdit* m_search = nullptr;
    QProgressBar* m_progress = nullptr;
    QListWidget* m_results = nullptr;
    QLabel* m_empty = nullptr;
    QList<QJsonObject> m_items;
    QString m_lastSearched;
    int m_generation = 0;
    int m_searching = 0;
};

// The item chosen, as a supply line of the record ("stock_item_id", "item_name", "unit"); none when
// the user cancelled.
QCoro::Task<std::optional<QJsonObject>> pickSupplyBySearch(QWidget* context);

} // namespace oravela
