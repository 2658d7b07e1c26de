#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

enum class ExamRequestFilter;
class PatientExamActions;

// What the user may do in the panel.
struct ExamPanelRights
{
    // Attach, tag and classify results; repeat and move requests.
    bool canTag = false;
    // Delete results and requests.
    bool canDelete = false;
    // Only the requests (the appointment's view): no results, filter, comparison or classification.
    bool requestsOnly = false;
};

// "Repetir pedido" asks the documents panel around to copy a request into its editor: a request written
// as a document by its id, any other by its record entry.
struct RepeatDocumentNotification
{
    std::optional<QString> documentId;
    std::optional<QJsonObject> record;
};

// A patient's exams: the requests written for them and the results filed, in tabs by exam tag, newest
// first, with what the user does with them (attach, classify, retag, open, delete, repeat and move
// requests, compare by AI).
class PatientExamsPanel : public QWidget
{
    Q_OBJECT

public:
    PatientExamsPanel(QString patientId, ExamPanelRights rights, QWidget* parent = nullptr);
    ~PatientExamsPanel() override;

    void load();
    const QString& patientId() const { return m_patientId; }
    const ExamPanelRights& rights() const { return m_rights; }
    const QJsonObject& reply() const;
    const std::optional<QString>& selectedTab() const { return m_selectedTab; }
    bool isBusy() const { return m_busy; }
    bool isComparing() const { return m_comparing; }
    void setBusy(bool busy);
    void setComparing(bool comparing);
    // Someone around copies repeated requests: "Repetir pedido" is offered only then.
    bool hearsRepeats() const;

signals:
    void repeatDocumentRequested(const RepeatDocumentNotification& notification);

private:
    void redraw();
    void build();
    void addHeader();
    QWidget* compareControl();
    void addClassifyNotice();
    void addFilter();
    void addRequests(const JsonList& requests, const QHash<QString, JsonList>& joined);
    void addResults(const JsonList& results, const JsonList& tags);
    QWidget* requestCard(const QJsonObject& request, const JsonList& joined);
    QWidget* requestActions(const QJsonObject& request, const JsonList& joined);
    QWidget* resultCard(const QJsonObject& result, const JsonList& tags);
    QWidget* tagChip(const QJsonObject& result, const JsonList& tags, QWidget* parent);

    QString m_patientId;
    ExamPanelRights m_rights;
    LoadState<QJsonObject> m_state;
    ExamRequestFilter m_filter;
    std::optional<QString> m_selectedTab;
    bool m_tabChosen = false;
    bool m_busy = false;
    bool m_comparing = false;
    PatientExamActions* m_actions = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// The panel for the signed-in user, as the record page hosts it.
QWidget* createPatientExamsPanel(const QString& patientId, ExamPanelRights rights, QWidget* parent = nullptr);

} // namespace oravela
