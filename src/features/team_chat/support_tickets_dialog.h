#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class GrowWhileNearEnd;
class SupportTicketThread;

// The clinic's support tickets ("Meus chamados"): the list, and one ticket's thread with its replies. While a
// reply is on its way the dialog stays on its thread.
class SupportTicketsDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit SupportTicketsDialog(QWidget* parent);

    void reload();
    void showTicket(const QString& ticketId);
    void showList();

private:
    QWidget* buildHeader();
    void renderList();
    void fillRows(const QList<QJsonObject>& tickets);
    // Makes the rows up to `upTo`; answers false when every ticket already had its row.
    bool addRows(qsizetype upTo);
    qsizetype rowsMade() const;
    void startTicket();
    // A reply on its way: leaving would drop the answer, and with it the typed text of a refusal.
    bool replying() const;
    void followReply();

    LoadState<QList<QJsonObject>> m_tickets;
    // The tickets the rows are made from: the first screens of them, more as the list is scrolled.
    QList<QJsonObject> m_shownTickets;
    QLabel* m_title = nullptr;
    QWidget* m_back = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_create = nullptr;
    QStackedWidget* m_modes = nullptr;
    QStackedWidget* m_listPages = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    GrowWhileNearEnd* m_growth = nullptr;
    SupportTicketThread* m_thread = nullptr;
    // Replies whose answer was lost, of every ticket opened here.
    UnansweredSends m_replies;
    // What was typed in each ticket's reply when the list was shown again.
    QHash<QString, QString> m_replyDrafts;
};

// Opens the tickets dialog over `context`'s window and returns at once.
void showSupportTicketsDialog(QWidget* context);

} // namespace oravela
