#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace oravela {

class PageScaffold;

// The two-level tree of procedure categories: create, rename (with the defaults used when a booking names
// only the category), delete (a category with subcategories goes with them) and each category's action
// after a booking. Every change is saved at once and the tree reloaded, so the screens that open it in a
// manage dialog only read their list again afterwards.
class ProcedureCategoriesTab : public QWidget
{
    Q_OBJECT

public:
    explicit ProcedureCategoriesTab(QWidget* parent = nullptr);

    const LoadState<JsonList>& state() const { return m_state; }
    bool canWrite() const;
    void load();
    void create(const std::optional<QString>& parentId);
    void edit(const QJsonObject& category);
    // Asks, then deletes; a press again while that runs asks and sends nothing, `button` (when given) showing
    // the deletion under way meanwhile.
    void remove(const QJsonObject& category, QAbstractButton* button = nullptr);
    void setAction(const QJsonObject& category, const QString& action);

private:
    void redraw();
    QWidget* parentCard(const QJsonObject& category, bool write);
    QWidget* childRow(const QJsonObject& child, bool write);
    void run(std::function<QCoro::Task<>()> change);
    void changeFailed(std::exception_ptr error);

    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    QVBoxLayout* m_list = nullptr;
    QSet<QString> m_deleting;
};

} // namespace oravela
