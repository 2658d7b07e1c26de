#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;

namespace oravela {

class AppTabBar;
class BusyButtonIcon;

// What the patient still owes, split into instalments not yet due and overdue, and whether the automated
// collection runs for the patient, with a button that starts it.
class DiaryFinancialDialog : public DiaryDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("diaryFinancial");
    // The question that tells a collection was already running.
    static inline const QString runningKey = QStringLiteral("diaryAutomationRunning");
    // A row's pill ("Parcial" or none) and its open amount, drawn at its end.
    static constexpr int badgeRole = Qt::UserRole + 1;
    static constexpr int amountRole = Qt::UserRole + 2;

    DiaryFinancialDialog(QWidget* context, QString patientId, QString patientName);
    ~DiaryFinancialDialog() override;

    bool isLoading() const { return m_loading; }
    bool isStarting() const { return m_starting; }
    AppTabBar* tabs() const { return m_tabs; }
    // 0: not yet due; 1: overdue.
    QListView* list(int tab) const;
    QLabel* automationLine() const { return m_automationLine; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* startButton() const { return m_start; }

    QCoro::Task<> startAutomation();

protected:
    QCoro::Task<> load() override;

private:
    QWidget* buildLists(QWidget* parent);
    void fill();
    void refresh();
    void createTask();

    QPushButton* m_task = nullptr;
    QString m_patientId;
    QString m_patientName;
    JsonList m_entries;
    JsonList m_budgets;
    std::optional<QJsonObject> m_automation;
    bool m_loading = true;
    bool m_starting = false;
    // A start pressed again after its answer was lost goes under its first key.
    RetriedWrite<QString> m_startWrites;

    QStackedWidget* m_content = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_automationLine = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QListView*> m_lists;
    QList<QStandardItemModel*> m_models;
    QList<QLabel*> m_empties;
    QPushButton* m_start = nullptr;
    BusyButtonIcon* m_startBusy = nullptr;
};

QCoro::Task<> showDiaryFinancialDialog(QWidget* context, QString patientId, QString patientName);

} // namespace oravela
