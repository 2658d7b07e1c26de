#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"

#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

enum class FormDialogEnd;

// The category tree of one type ("Cat. Receita", "Cat. Despesa"): top-level categories in their order,
// each with its subcategories when expanded; moving, adding, editing and deleting them.
class FinancialCategorySettings : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialCategorySettings(QString type, QWidget* parent = nullptr);

    void setData(const JsonList& categories, bool canDelete);
    bool isBusy() const { return m_reordering; }

signals:
    void reloadRequested();

private:
    void rebuild();
    QWidget* buildRow(const QJsonObject& category, int index, const JsonList& siblings, int childCount, bool child);
    QWidget* buildExpandButton(const QString& id, QWidget* row);
    // The row's "Adicionar subcategoria" (top-level rows), "Editar" and, where allowed, "Excluir".
    void popRowMenu(QWidget* opener, const QJsonObject& category, bool child);
    void addCategory(const std::optional<QString>& parentId);
    void editCategory(const QJsonObject& category);
    // A saved category is told and read again; one whose answer was lost is only read again.
    void afterDialog(FormDialogEnd end);
    void deleteCategory(const QJsonObject& category);
    void seedDefaults();
    void reorder(JsonList siblings, int index, int step);

    QString m_type;
    JsonList m_categories;
    bool m_canDelete = false;
    bool m_reordering = false;
    bool m_seeding = false;
    RetriedWrite<QString> m_seedWrites;
    QSet<QString> m_expanded;
    QVBoxLayout* m_rows;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
