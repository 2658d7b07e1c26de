#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/atendimento/widgets/row_focus_memo.h"

#include <QDateTime>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class BusySpinner;

// What is still to be done with one conversation's contact, and when: the reminders kept for it, those past
// their time in red, ticked off, deleted, and added with a date and time on the clinic's clock. A failed load
// says so and offers to try again; nothing alerts anyone by itself.
class ConversationRemindersSheet : public AppDialog
{
    Q_OBJECT

public:
    ConversationRemindersSheet(QString conversationId, QWidget* parent);

    const JsonList& reminders() const { return m_reminders; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    QLineEdit* titleField() const { return m_title; }
    AppFieldFrame* titleFrame() const { return m_titleFrame; }
    QPushButton* dueButton() const { return m_dueButton; }
    QPushButton* addButton() const { return m_add; }
    BusySpinner* addSpinner() const { return m_addSpinner; }
    BusySpinner* loadSpinner() const { return m_loadSpinner; }
    QCoro::Task<> load();
    QCoro::Task<> add();
    QCoro::Task<> toggle(QJsonObject reminder);
    QCoro::Task<> remove(QJsonObject reminder);

private:
    QCoro::Task<bool> pickDueAt();
    void redraw();
    QWidget* buildRow(const QJsonObject& reminder, const QDateTime& now);
    void replaceReminder(const QString& id, const std::optional<QJsonObject>& reminder);
    void tellFailure(std::exception_ptr error, const QString& refusal);

    struct NewReminder
    {
        QString text;
        QDateTime due;
        bool operator==(const NewReminder&) const = default;
    };

    QString m_conversationId;
    JsonList m_reminders;
    std::optional<QDateTime> m_dueAt;
    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_saving = false;
    // Only the newest read is shown: reads after lost answers may come back out of order.
    quint64 m_loadTicket = 0;
    // New reminders keep their keys until an answer is definite, so a retry cannot add a second one.
    RetriedWrite<NewReminder> m_addWrites;
    // Reminders whose deletion is on its way: a second press would only be refused as already gone.
    QSet<QString> m_removing;
    // Reminders whose tick is on its way: a second press would send the same change again.
    QSet<QString> m_ticking;
    // A reminder ticked from the keyboard keeps it once its row is made again.
    RowFocusMemo m_focus;
    QStackedWidget* m_body;
    QVBoxLayout* m_rows;
    QWidget* m_rowsBox;
    QLineEdit* m_title;
    AppFieldFrame* m_titleFrame;
    QPushButton* m_dueButton;
    QPushButton* m_add;
    BusySpinner* m_addSpinner = nullptr;
    BusySpinner* m_loadSpinner = nullptr;
};

} // namespace oravela
