#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class DiaryCheckList;

// The clinic's terms and contracts for this patient: those already waiting for a signature are marked, and
// the ticked ones become contracts of the patient, sent for a remote signature or signed here at once.
class DiaryLegalDialog : public DiaryDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("diaryLegal");

    DiaryLegalDialog(QWidget* context, QString patientId, QString patientName);
    ~DiaryLegalDialog() override;

    bool isLoading() const { return m_loading; }
    bool isSending() const { return m_sending; }
    DiaryCheckList* list() const { return m_list; }
    QPushButton* sendButton() const { return m_send; }
    QLabel* messageLabel() const { return m_message; }
    const QStringList& ticked() const { return m_ticked; }

    QCoro::Task<> send();

protected:
    QCoro::Task<> load() override;

private:
    void fillList();
    void refresh();
    bool maySend() const;
    // The contracts of the ticked templates, in the templates' order: made now, or kept from a sending that
    // failed after making them.
    QCoro::Task<QStringList> contractsOfTicked();
    QCoro::Task<> signHere(QStringList contractIds);
    QCoro::Task<QString> sendForSignature(QStringList contractIds);
    QCoro::Task<> reloadContracts();
    void forgetSent(const QString& contractId);

    QString m_patientId;
    QString m_patientName;
    JsonList m_templates;
    JsonList m_contracts;
    QStringList m_ticked;
    // Template id → contract this dialog made that has not gone out yet.
    std::map<QString, QString> m_unsent;
    // The keys of each write of a sending (a template's contract, a contract's send), kept while its answer
    // was lost so that the retry does it once; dropped once it was answered.
    std::map<QString, std::shared_ptr<WriteAction>> m_writes;
    std::shared_ptr<WriteAction> writesFor(const QString& write);
    bool m_bundle = false;
    bool m_loading = true;
    bool m_sending = false;

    QStackedWidget* m_content = nullptr;
    QLabel* m_message = nullptr;
    DiaryCheckList* m_list = nullptr;
    QPushButton* m_send = nullptr;
};

QCoro::Task<> showDiaryLegalDialog(QWidget* context, QString patientId, QString patientName);

} // namespace oravela
