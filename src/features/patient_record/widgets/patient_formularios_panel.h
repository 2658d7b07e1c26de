#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

#include <optional>

namespace oravela {

class DataCardList;
class DataTable;
class PageBody;
class PageHeader;

// The sends of the patient's forms and the clinic's published forms to choose from.
struct PatientFormsData
{
    JsonList sends;
    JsonList forms;
};

// The forms sent to one patient, with their status, dates and answers; sends a published form, by the
// concierge when the form has it switched on, else by hand through the send-form dialog.
class PatientFormulariosPanel : public QWidget
{
    Q_OBJECT

public:
    PatientFormulariosPanel(QString patientId, bool showAnswers, QWidget* parent = nullptr);

    void load();
    void sendForm(const QJsonObject& form);
    const LoadState<PatientFormsData>& state() const { return m_state; }
    bool isSending() const { return m_sendingFormId.has_value(); }

    // From this width the sends show as a table.
    static constexpr int wideFrom = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void openSendPicker();
    void conciergeSend(const QJsonObject& form);
    void sendSpecificForm(const QJsonObject& form);
    void openAnswers(const QJsonObject& send);
    void applyLayout();

    QString m_patientId;
    bool m_showAnswers;
    LoadState<PatientFormsData> m_state;
    std::optional<QString> m_sendingFormId;
    // A form sent again after a lost answer keeps its key: the patient gets one message.
    RetriedWrite<QString> m_sends;
    PageHeader* m_header;
    PageBody* m_body;
    QWidget* m_nothingSent;
    DataCardList* m_list;
    DataTable* m_table;
};

} // namespace oravela
