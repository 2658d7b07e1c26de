#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

enum class ExamRequestFilter;

// What the user may do with the listed results.
struct ExamPanelRights
{
    bool canTag = false; // change a result's exam tag
    bool canDelete = false; // delete results
};

// A patient's exams: the requests written for them and the results filed, in tabs by exam tag, newest
// first. Results can be moved to another tag and deleted here.
class PatientExamsPanel : public QWidget
{
    Q_OBJECT

public:
    PatientExamsPanel(QString patientId, ExamPanelRights rights, QWidget* parent = nullptr);
    ~PatientExamsPanel() override;

    void load();
    const std::optional<QString>& selectedTab() const { return m_selectedTab; }

private:
    void redraw();
    void build();
    void addHeader();
    void addFilter();
    void addRequests(const JsonList& requests);
    void addResults(const JsonList& results, const JsonList& tags);
    QWidget* requestCard(const QJsonObject& request);
    QWidget* resultCard(const QJsonObject& result, const JsonList& tags);
    QCoro::Task<> deleteResult(QJsonObject result);
    QCoro::Task<> retagResult(QJsonObject result, QString tagId);
    const QJsonObject& reply() const;

    QString m_patientId;
    ExamPanelRights m_rights;
    LoadState<QJsonObject> m_state;
    ExamRequestFilter m_filter;
    std::optional<QString> m_selectedTab;
    bool m_tabChosen = false;
    QVBoxLayout* m_column = nullptr;
};

// The panel for the signed-in user, as the record page hosts it.
QWidget* createPatientExamsPanel(const QString& patientId, ExamPanelRights rights, QWidget* parent = nullptr);

} // namespace oravela
