#pragma once

#include "core/api/write_action.h"
#include "features/access/models/procedure_groups.h"

#include <QFrame>
#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace oravela {

class AppSwitchRow;
class BusySpinner;
class ElidedLabel;

// "Atividades que pode executar": every activity by default, or only those ticked, for the agenda to offer
// when this professional is chosen. A failed save leaves the switch and the ticks as the service holds them.
class MemberProceduresCard : public QFrame
{
    Q_OBJECT

public:
    explicit MemberProceduresCard(qint64 memberId, QWidget* parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_loading; }
    bool isRestricted() const { return m_restricted; }
    AppSwitchRow* allSwitch() const { return m_all; }
    QTreeWidget* tree() const { return m_tree; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* retryButton() const { return m_retry; }
    ElidedLabel* countLabel() const { return m_count; }
    BusySpinner* spinner() const { return m_spinner; }
    QLabel* emptyLabel() const { return m_empty; }
    QStringList selected() const { return m_selected; }
    bool isDirty() const;

private:
    void showState();
    void fillTree();
    void toggleAll(bool all);
    void tick(QTreeWidgetItem* item);
    QCoro::Task<> save(std::optional<QStringList> ids);
    QCoro::Task<> readSavedAgain(bool listSent);

    qint64 m_memberId;
    bool m_loading = true;
    bool m_saving = false;
    QString m_error;
    QList<ProcedureGroup> m_groups;
    std::optional<QStringList> m_saved;
    bool m_restricted = false;
    QStringList m_selected;
    WriteAction m_writes;
    // The sections left open, by label: a refill after a tick or "Marcar todas" keeps them so.
    QSet<QString> m_openGroups;
    AppSwitchRow* m_all;
    BusySpinner* m_spinner;
    QLabel* m_status;
    QPushButton* m_retry;
    QLabel* m_empty;
    QWidget* m_picker;
    ElidedLabel* m_count;
    QTreeWidget* m_tree;
    QPushButton* m_save;
};

} // namespace oravela
