#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppIconButton;

// The patient's receivables in the appointment form, and the financial summary the form's signs read.
// Both are held with the id of the patient they were asked for.
class FinancialTab : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialTab(QWidget* parent = nullptr);

    void setPatient(const std::optional<QJsonObject>& patient);
    bool hasPatient() const { return patientId().has_value(); }
    // Loads the entries unless they are the current patient's already (or `force`).
    void loadEntries(bool force = false);
    void loadSummary();

    // The summary of the current patient; none while unknown or after a failed load.
    std::optional<QJsonObject> summary() const;
    bool summaryLoading() const { return m_summary.isLoading(); }
    bool hasFinancialAlert() const;

Q_SIGNALS:
    void summaryChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> patientId() const;
    void render();
    void renderBody();
    void renderSchedule(const JsonList& entries);
    // Below 600 px a list of blocks replaces the table.
    bool compact() const;
    void renderTable(const JsonList& entries, const QDate& today);
    void renderCompact(const JsonList& entries, const QDate& today);
    void addTotals(const JsonList& entries, const QDate& today);
    QWidget* payButton(const QJsonObject& entry, QWidget* parent);
    QCoro::Task<> payEntry(QPointer<FinancialTab> self, QJsonObject entry);

    std::optional<QJsonObject> m_patient;
    LoadState<JsonList> m_entries;
    std::optional<QString> m_entriesPatientId;
    LoadState<QJsonObject> m_summary;
    std::optional<QString> m_summaryPatientId;
    QWidget* m_schedule = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    bool m_compactShown = false;
};

} // namespace oravela
