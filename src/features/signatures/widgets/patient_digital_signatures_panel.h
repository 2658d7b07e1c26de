#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

class QLabel;

namespace oravela {

class AppIconButton;
class DataCardList;
class PageBody;
class PageHeader;
class SignatureFilterBar;

// One patient's signature requests in the service's order, by title and status: who signed and when,
// a new request for the patient, opening one, and copying its sign or verification link.
class PatientDigitalSignaturesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientDigitalSignaturesPanel(QString patientId, QWidget* parent = nullptr);

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    SignatureFilterBar* filterBar() const { return m_filters; }

private:
    void redraw();
    void act(const QJsonObject& request, const QString& key);

    QString m_patientId;
    LoadState<JsonList> m_state;
    PageHeader* m_header = nullptr;
    QWidget* m_countBox = nullptr;
    AppIconButton* m_refresh = nullptr;
    SignatureFilterBar* m_filters = nullptr;
    PageBody* m_body = nullptr;
    DataCardList* m_list = nullptr;
    QLabel* m_empty = nullptr;
};

} // namespace oravela
