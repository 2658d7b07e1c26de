#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class DataCardList;
struct ConfirmOptions;
class PageScaffold;

// The connectors, the documents waiting for a patient and the clinic's exam address, read together.
struct DeviceLists
{
    JsonList connectors;
    JsonList imports;
    QString examEmail;
};

// "Equipamentos e exames": exams from the clinic's devices and laboratories into the patients' records.
// Uploads go one file at a time; documents the service could not place wait for a patient here; each
// connector on a clinic computer is created, reinstalled with a new one-time code and switched off here.
class DeviceConnectorsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceConnectorsScreen(QWidget* parent = nullptr);
    ~DeviceConnectorsScreen() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    QPushButton* uploadButton() const { return m_upload; }
    AppCreateButton* createButton() const { return m_create; }
    const DeviceLists& lists() const { return m_lists; }
    bool isLoading() const { return m_loads.isLoading(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void loaded(std::exception_ptr error);
    void redraw();
    QWidget* content();
    QWidget* inboxCard(QWidget* parent);
    QWidget* pendingSection(QWidget* parent);
    QWidget* connectorsSection(QWidget* parent);
    QCoro::Task<> uploadExams();
    QCoro::Task<> create();
    QCoro::Task<> newCode(QJsonObject connector);
    // Asks first; on yes runs `call`, then tells `success` and reloads, or tells `failure`. A second press for
    // the same `target` is ignored while its change travels and, once made, until the reload shows it.
    QCoro::Task<> askThenRun(
        QString target, ConfirmOptions question, std::function<QCoro::Task<>()> call, QString failure, QString success);
    QCoro::Task<> revoke(QJsonObject connector);
    QCoro::Task<> discard(QJsonObject deviceImport);
    QCoro::Task<> link(QJsonObject deviceImport);

    LoadState<DeviceLists> m_loads;
    DeviceLists m_lists;
    // Set only while an upload runs ("Lendo 2 de 5…").
    QString m_progress;
    bool m_issuingCode = false;
    // The records whose switch-off or discard is on its way or not yet read again.
    QSet<QString> m_changing;
    PageScaffold* m_scaffold;
    QPushButton* m_upload;
    AppCreateButton* m_create;
    QWidget* m_box;
    QPointer<QWidget> m_content;
    // The waiting documents' cards and whether they show their narrow actions.
    QPointer<DataCardList> m_pendingCards;
    bool m_pendingNarrow = false;
};

} // namespace oravela
