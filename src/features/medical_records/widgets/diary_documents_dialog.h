#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppTabBar;
class DiaryCheckList;

// The patient's prescriptions and generated documents in five tabs, each previewed as a PDF, and several
// sent to the patient at once by WhatsApp or e-mail.
class DiaryDocumentsDialog : public DiaryDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("diaryDocuments");
    // The tab keys after the prescriptions' one, in the tabs' order.
    static const QStringList documentTabs;

    DiaryDocumentsDialog(QWidget* context, QString patientId, QString patientName);
    ~DiaryDocumentsDialog() override;

    bool isLoading() const { return m_loading; }
    bool isSending() const { return m_sending; }
    AppTabBar* tabs() const { return m_tabs; }
    // 0: prescriptions; then one per documentTabs key.
    DiaryCheckList* list(int tab) const { return m_lists.value(tab); }
    QPushButton* sendButton() const { return m_send; }
    QLabel* errorLabel() const { return m_error; }
    int selectedCount() const { return int(m_selectedPrescriptions.size() + m_selectedDocuments.size()); }

    QCoro::Task<> send();
    QCoro::Task<> preview(int tab, QString id);

protected:
    QCoro::Task<> load() override;

private:
    struct SendMemory
    {
        std::optional<QString> email;
        bool save = false;
        bool declined = false;
    };

    QWidget* buildTabs(QWidget* parent);
    void fillLists();
    void refresh();
    void toggle(bool prescription, const QString& id, bool checked);
    struct SendItem
    {
        QString patientId;
        bool prescription = false;
        QString id;
        QString channel;
        // The keys of this item's sending; kept while its answer was lost, so sending it again is the retry.
        std::shared_ptr<WriteAction> writes;
    };

    // A task cannot answer an exception_ptr itself: it holds one of its own.
    struct SendResult
    {
        std::exception_ptr failure;
    };

    // The failure; none once sent. Goes on once `dialog` is closed, without asking for an address.
    static QCoro::Task<SendResult> sendOne(QPointer<DiaryDocumentsDialog> dialog, SendItem item, SendMemory* memory);
    std::shared_ptr<WriteAction> writesFor(const SendItem& item);
    void noteSent(bool prescription, const QString& id);

    QString m_patientId;
    QString m_patientName;
    JsonList m_prescriptions;
    JsonList m_documents;
    QStringList m_selectedPrescriptions;
    QStringList m_selectedDocuments;
    bool m_loading = true;
    bool m_sending = false;
    // By item and channel: the sendings whose answer was lost.
    QHash<QString, std::shared_ptr<WriteAction>> m_unconfirmedWrites;

    QStackedWidget* m_content = nullptr;
    QLabel* m_error = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<DiaryCheckList*> m_lists;
    QList<QLabel*> m_empties;
    QPushButton* m_send = nullptr;
};

QCoro::Task<> showDiaryDocumentsDialog(QWidget* context, QString patientId, QString patientName);

} // namespace oravela
