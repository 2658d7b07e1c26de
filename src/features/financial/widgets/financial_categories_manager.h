#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppSelectField;

// "Categorias financeiras": every category of both types in one flat list, filtered by name, each edited
// or deleted in place, and a new one added with its type. Reads the categories again after each change.
class FinancialCategoriesManager : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialCategoriesManager(bool canDelete, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    QStringList shownNames() const;

private:
    QCoro::Task<> load();
    QCoro::Task<> add();
    QCoro::Task<> edit(QJsonObject category);
    QCoro::Task<> remove(QString id);
    QWidget* row(const QJsonObject& category);
    void redraw();

    bool m_canDelete;
    bool m_busy = false;
    RetriedWrite<QJsonObject> m_creates;
    JsonList m_categories;
    // Why the list never loaded, shown in its place with a retry; none once any load succeeded.
    std::optional<QString> m_loadFailure;
    bool m_loaded = false;
    QLineEdit* m_filter;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
    QLineEdit* m_newName;
    AppSelectField* m_newType;
};

// Shows the manager over `context`; ends when it closes.
QCoro::Task<> showFinancialCategoriesManager(QWidget* context, bool canDelete);

} // namespace oravela
