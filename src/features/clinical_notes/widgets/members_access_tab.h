#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class ErrorState;

// "Permissões": each member's own record access level over the default of their access profile. A level
// chosen is sent at once; "Aplicar a todos" sends it to every member but the owner and says who failed.
class MembersAccessTab : public QWidget
{
    Q_OBJECT

public:
    explicit MembersAccessTab(QWidget* parent = nullptr);

    const JsonList& members() const { return m_members; }
    bool isLoading() const { return m_loading; }
    bool isApplying() const { return m_applying; }
    QCoro::Task<> applyToAll(std::optional<QString> level);

private:
    QCoro::Task<> load();
    QCoro::Task<> setLevel(qint64 memberId, std::optional<QString> level);
    QWidget* memberRow(const QJsonObject& member);
    void showMembers();

    JsonList m_members;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_applying = false;
    // Only the newest read of the list is shown.
    quint64 m_loadTicket = 0;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    QLabel* m_refused;
    QPushButton* m_applyAll;
    QVBoxLayout* m_rows;
};

} // namespace oravela
