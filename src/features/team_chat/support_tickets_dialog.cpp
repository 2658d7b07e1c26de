/*
 * Shows the clinic's support tickets in one dialog that switches between a list and a single
 * thread. reload() starts a fetch into m_tickets, renderList() picks the page from its status, and
 * fillRows() and addRows() make the rows in steps. Clicking a row leads to showTicket(), which
 * builds a thread widget; showList() keeps its typed text and drops the widget. While that thread
 * is sending, replying() blocks the way back to the list and out of the dialog. A new ticket goes
 * through the launcher's provider once this dialog has closed.
 */
#include "features/team_chat/support_tickets_dialog.h"

#include "core/api/academy/academy_api.h"
#include "core/async/load_into.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/grow_while_near_end.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/team_chat/widgets/support_ticket_look.h"
#include "features/team_chat/widgets/support_ticket_thread.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values of both enums are page indexes, so they must follow the order of the addWidget()
// calls in the constructor: the empty state, for example, is added third and has index 2.
enum TicketsMode { listMode, threadMode };
enum ListPage { listLoadingPage, listErrorPage, listEmptyPage, listRowsPage };
// More than the dialog shows; the rest are made as the reader nears them.
constexpr qsizetype rowsPerStep = 20;

// Plain text is forced because a QLabel otherwise guesses the format, and a subject typed with
// HTML tags would be rendered instead of shown as written.
QLabel* ticketLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Starting a ticket belongs to the composer; until it is installed nothing offers it.
bool canStartTicket() { return readProvider(supportTicketLauncherProvider).isAvailable(); }

} // namespace

SupportTicketsDialog::SupportTicketsDialog(QWidget* parent)
    : AppDialog(parent)
{
    setObjectName(QStringLiteral("supportTicketsDialog"));
    setWindowTitle(QStringLiteral("Meus chamados"));
    setMaximumSize(720, 640);
    resize(720, 600);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto* divider = new DividerLine(this);
    column->addWidget(divider);

    m_modes = new QStackedWidget(this);
    m_listPages = new QStackedWidget(m_modes);
    m_listPages->addWidget(LoadingState::list(5, false, m_listPages));
    auto* error = new ErrorState(QStringLiteral("Não foi possível carregar. Tente novamente."), m_listPages);
    connect(error, &ErrorState::retryRequested, this, &SupportTicketsDialog::reload);
    m_listPages->addWidget(error);
    auto* empty = new EmptyState(QStringLiteral("Nenhum chamado aberto"),
        QStringLiteral("Se algo não funcionou, abra um chamado: o print da tela e os dados técnicos vão junto "
                       "automaticamente."),
        PageStateIconKind::inbox, m_listPages);
    empty->setIconName(QStringLiteral("confirmation_number"));
    // Asked while the dialog is built: a launcher installed later adds no button to a dialog that
    // is already open.
    if (canStartTicket()) {
        auto* create = new AppCreateButton(QStringLiteral("Abrir chamado"), AppIconKind::add);
        connect(create, &QAbstractButton::clicked, this, &SupportTicketsDialog::startTicket);
        empty->setAction(create);
    }
    m_listPages->addWidget(empty);
    auto* scroll = new QScrollArea(m_listPages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(scroll);
    m_rowsColumn = new QVBoxLayout(m_rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    // With 45 tickets the steps end at 20, 40 and 45 rows; a further call makes none and returns
    // false.
    m_growth = new GrowWhileNearEnd(m_rows, [this] { return addRows(rowsMade() + rowsPerStep); });
    scroll->setWidget(m_rows);
    m_listPages->addWidget(scroll);
    m_modes->addWidget(m_listPages);
    column->addWidget(m_modes, 1);
    setLeaveGuard([this] { return !replying(); }, {});
    // Both calls need what is built above: showList() sets the title and hides the back button,
    // and reload() renders into m_listPages at once.
    showList();
    reload();
}

QWidget* SupportTicketsDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 8, 10);
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para a lista"), header);
    back->setIconName(QStringLiteral("arrow_back"));
    back->setObjectName(QStringLiteral("supportTicketsBack"));
    connect(back, &QAbstractButton::clicked, this, &SupportTicketsDialog::showList);
    m_back = back;
    row->addWidget(back);
    m_title = ticketLabel(QString(), header);
    QFont font = m_title->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    row->addWidget(m_title, 1);
    // Without a launcher m_create stays null, which is why showTicket() and showList() test it
    // before use.
    if (canStartTicket()) {
        auto* create = new AppCreateButton(
            QStringLiteral("Abrir chamado"), AppIconKind::add, AppCreateButtonStyle::primary, true, header);
        create->setObjectName(QStringLiteral("supportTicketsCreate"));
        connect(create, &QAbstractButton::clicked, this, &SupportTicketsDialog::startTicket);
        m_create = create;
        row->addWidget(create);
    }
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    close->setObjectName(QStringLiteral("supportTicketsClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    m_close = close;
    row->addWidget(close);
    return header;
}

void SupportTicketsDialog::reload()
{
    // The callback ignores its argument because renderList() reads the outcome from m_tickets. The
    // call after it shows the loading page, or the list already held, while the answer is on its
    // way.
    loadInto(this, m_tickets, readProvider(academyApiProvider).getSupportTickets(),
        [this](std::exception_ptr) { renderList(); });
    renderList();
}

void SupportTicketsDialog::renderList()
{
    if (m_tickets.hasValue()) {
        // A reload keeps the last list on screen until the new one arrives.
        const QList<QJsonObject>& tickets = *m_tickets.value();
        if (m_tickets.status() != LoadStatus::loading)
            fillRows(tickets);
        // After a failed reload an older list may still be held; control then falls through to the
        // error page, which offers the retry.
        if (m_tickets.status() != LoadStatus::failed) {
            m_listPages->setCurrentIndex(tickets.isEmpty() ? listEmptyPage : listRowsPage);
            return;
        }
    }
    m_listPages->setCurrentIndex(m_tickets.status() == LoadStatus::failed ? listErrorPage : listLoadingPage);
}

void SupportTicketsDialog::fillRows(const QList<QJsonObject>& tickets)
{
    // As many as before, so a reload keeps the reader's place.
    const qsizetype made = std::max(rowsMade(), rowsPerStep);
    // The stretch is a layout item without a widget: item->widget() is null there, and deleting
    // null does nothing.
    while (QLayoutItem* item = m_rowsColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The stretch goes in first because rowsMade() and addRows() count on one trailing item.
    // m_shownTickets must also be replaced before addRows() reads it.
    m_rowsColumn->addStretch(1);
    m_shownTickets = tickets;
    addRows(made);
    m_growth->schedule();
}

// Each ticket is a row and its divider, and the stretch stays last.
qsizetype SupportTicketsDialog::rowsMade() const { return std::max(0, m_rowsColumn->count() - 1) / 2; }

bool SupportTicketsDialog::addRows(qsizetype upTo)
{
    // Counted from the layout, so each call goes on where the last one ended: 20 tickets give 20
    // rows, 20 dividers and the stretch, 41 items, and (41 - 1) / 2 is 20.
    const qsizetype built = rowsMade();
    if (built >= m_shownTickets.size())
        return false;
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const qsizetype end = std::min(m_shownTickets.size(), upTo);
    for (qsizetype i = built; i < end; ++i) {
        const QJsonObject& ticket = m_shownTickets.at(i);
        const QString subject = readText(ticket, u"subject");
        auto* title = ticketLabel(subject.isEmpty() ? QStringLiteral("Chamado") : subject, m_rows);
        auto* row = new AppInteractiveListRow(title, ticketStatusBadge(readText(ticket, u"status"), m_rows), m_rows);
        row->setObjectName(QStringLiteral("supportTicketRow"));
        auto* subtitle = ticketLabel(ticketNumberText(ticket.value(u"number")) + QStringLiteral(" · ")
                + formatTicketDate(ticket.value(u"created_at"), clock),
            row);
        subtitle->setObjectName(QStringLiteral("supportTicketRowSubtitle"));
        row->setSubtitle(subtitle);
        row->setPadding(QMargins(20, 10, 20, 10));
        const auto id = jsonIdAsString(ticket.value(u"id"));
        // A ticket without a usable id is still listed, but cannot be opened.
        row->setClickable(id.has_value());
        if (id)
            connect(row, &PressableWidget::clicked, this, [this, ticketId = *id] { showTicket(ticketId); });
        // The index of the stretch. With 3 tickets made there are 7 items, so the next row goes in
        // at 6, its divider at 7, and the stretch moves to 8.
        const int at = m_rowsColumn->count() - 1;
        m_rowsColumn->insertWidget(at, row);
        m_rowsColumn->insertWidget(at + 1, new DividerLine(m_rows));
    }
    return true;
}

void SupportTicketsDialog::showTicket(const QString& ticketId)
{
    if (m_thread)
        m_thread->deleteLater();
    // The callback lets the thread reload the list behind it. That reload changes only the pages
    // inside m_listPages, so the thread stays in view.
    m_thread = new SupportTicketThread(
        ticketId, m_replies, [this] { reload(); }, m_modes);
    // A ticket with no kept draft gives an empty string, so its reply starts empty.
    m_thread->setReplyText(m_replyDrafts.value(ticketId));
    connect(m_thread, &SupportTicketThread::sendingChanged, this, &SupportTicketsDialog::followReply);
    m_modes->addWidget(m_thread);
    m_modes->setCurrentWidget(m_thread);
    m_title->setText(QStringLiteral("Chamado"));
    m_back->show();
    if (m_create)
        m_create->hide();
}

void SupportTicketsDialog::showList()
{
    if (replying())
        return;
    if (m_thread) {
        // Read before the thread goes; showTicket() puts the text back when this ticket is opened
        // again.
        m_replyDrafts.insert(m_thread->ticketId(), m_thread->replyText());
        m_thread->deleteLater();
        // Cleared at once, as deleteLater() destroys the widget only later and replying() would go
        // on asking it.
        m_thread = nullptr;
    }
    m_modes->setCurrentIndex(listMode);
    m_title->setText(QStringLiteral("Meus chamados"));
    m_back->hide();
    if (m_create)
        m_create->show();
}

bool SupportTicketsDialog::replying() const { return m_thread && m_thread->isSending(); }

// Runs on each sendingChanged of the thread, so the two buttons come back when sending ends,
// whether the reply was accepted or not.
void SupportTicketsDialog::followReply()
{
    m_back->setEnabled(!replying());
    m_close->setEnabled(!replying());
}

void SupportTicketsDialog::startTicket()
{
    // The composer's capture must not show this dialog: it closes first and the ticket starts a moment later.
    QPointer<QWidget> window = parentWidget();
    reject();
    // The lambda captures only the window: showSupportTicketsDialog() sets WA_DeleteOnClose, so
    // the dialog itself may be gone when the timer fires. With the window as context, the call is
    // dropped if the window is destroyed first. The default start opens a draft with an empty
    // subject and the category "bug".
    QTimer::singleShot(200, window, [window] {
        if (window)
            readProvider(supportTicketLauncherProvider).open(window, SupportTicketStart {});
    });
}

void showSupportTicketsDialog(QWidget* context)
{
    auto* dialog = new SupportTicketsDialog(dialogParentFor(context));
    // No caller keeps the dialog, so it destroys itself on closing; the reply drafts held in it go
    // with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace oravela
