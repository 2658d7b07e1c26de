/*
 * Loads a summary of tasks per team member and shows it in a dialog, as a sortable table or as a
 * compact list. The flow fetches the rows first and opens the dialog only when that worked, so the
 * body widget works on a fixed copy and sends no requests. Sorting rebuilds the body's content
 * from that copy. A press on a row's attention button travels as a signal from the body to the
 * flow, which opens the second dialog on top of the first.
 */
#include "features/tasks/widgets/team_summary_dialog.h"

#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/call_attention_dialog.h"
#include "features/tasks/models/team_summary_rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The key serves both as the field to read and as part of the object name, so u"open_count" gives
// "teamSummary_open_count". With alertWhenAny, a count of 1 or more turns bold and takes the
// danger role, while 0 stays plain.
QLabel* teamSummaryCountLabel(const QJsonObject& row, QStringView key, bool alertWhenAny, QWidget* parent)
{
    const qint64 count = teamSummaryCount(row, key);
    auto* label = new QLabel(QString::number(count), parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("teamSummary_") + key.toString());
    if (alertWhenAny && count >= 1) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        label->setProperty("textRole", QStringLiteral("danger"));
    }
    return label;
}

QString teamSummaryName(const QJsonObject& row) { return readText(row, u"name", QStringLiteral("—")); }

} // namespace

TeamSummaryBody::TeamSummaryBody(JsonList rows, bool canCallAttention, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    , m_shown(m_rows)
    , m_canCallAttention(canCallAttention)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("teamSummaryBody"));
    // The layout must exist before rebuild, which adds the content through layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void TeamSummaryBody::sortBy(int column)
{
    // The direction is worked out before m_sortColumn is overwritten, because it compares the old
    // column with the new one. Going from column 0 to column 2 sorts ascending; pressing column 2
    // again makes it descending.
    m_ascending = m_sortColumn == column ? !m_ascending : true;
    m_sortColumn = column;
    rebuild();
}

void TeamSummaryBody::rebuild()
{
    // Sorts from m_rows, which stays in the order received, so one sort does not build on the
    // result of the previous one.
    m_shown = sortTeamSummary(m_rows, m_sortColumn, m_ascending);
    // A sort starts from a click on a header inside the old content, so deleting that content at
    // once would destroy the sender while its signal is still being handled. It is hidden now and
    // deleted later by the event loop.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("teamSummaryRows"));
    if (m_compact)
        buildCompact(m_content);
    else
        buildTable(m_content);
    layout()->addWidget(m_content);
    m_content->show();
}

// Returns null when the user may not call attention or the row has no user id, so callers must
// test the result before adding it to a layout.
QWidget* TeamSummaryBody::attentionButton(const QJsonObject& row, QWidget* parent)
{
    if (!m_canCallAttention || !teamSummaryUserId(row))
        return nullptr;
    auto* button = new AppIconButton(AppIconKind::send, QStringLiteral("Chamar atenção"), parent, 18, 32);
    button->setIconName(QStringLiteral("campaign"));
    button->setObjectName(QStringLiteral("teamSummaryAttention"));
    // The row is captured by copy, so the handler does not depend on m_shown, which a later sort
    // replaces.
    connect(button, &AppIconButton::clicked, this, [this, row] { emit callAttentionRequested(row); });
    return button;
}

void TeamSummaryBody::buildTable(QWidget* content)
{
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    const QStringList headers { QStringLiteral("Colaborador"), QStringLiteral("Abertas"), QStringLiteral("Em atraso"),
        QStringLiteral("Concluídas") };
    // A header's position is the number handed to sortBy and on to sortTeamSummary. Moving a
    // header therefore means changing the sort columns and the cells below to match.
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new SortableHeaderLabel(headers.at(column), content);
        header->setObjectName(QStringLiteral("teamSummaryHeader%1").arg(column));
        header->setSort(m_sortColumn == column, m_ascending);
        connect(header, &SortableHeaderLabel::clicked, this, [this, column] { sortBy(column); });
        grid->addWidget(header, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    for (int index = 0; index < m_shown.size(); ++index) {
        const QJsonObject& row = m_shown.at(index);
        // Grid row 0 holds the headers, so the member at index 0 goes into row 1.
        const int line = index + 1;
        grid->addWidget(new MemberAvatarRow(teamSummaryName(row), readText(row, u"avatar_url"), 24, content), line, 0);
        grid->addWidget(teamSummaryCountLabel(row, u"open_count", false, content), line, 1, Qt::AlignRight);
        grid->addWidget(teamSummaryCountLabel(row, u"overdue_count", true, content), line, 2, Qt::AlignRight);
        grid->addWidget(teamSummaryCountLabel(row, u"done_count", false, content), line, 3, Qt::AlignRight);
        // Column 4 has no header and stays empty for members without a user id.
        if (m_canCallAttention) {
            if (QWidget* button = attentionButton(row, content))
                grid->addWidget(button, line, 4);
        }
    }
    // The name column takes the spare width, which keeps the counts together on the right.
    grid->setColumnStretch(0, 1);
}

// Has no header labels, so the compact list gives the user no control for changing the order.
void TeamSummaryBody::buildCompact(QWidget* content)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The const view keeps the loop from detaching the implicitly shared list and copying it.
    for (const QJsonObject& row : std::as_const(m_shown)) {
        auto* entry = new QWidget(content);
        auto* lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = new QHBoxLayout;
        top->addWidget(new MemberAvatarRow(teamSummaryName(row), readText(row, u"avatar_url"), 28, entry), 1);
        if (QWidget* button = attentionButton(row, entry))
            top->addWidget(button);
        lines->addLayout(top);
        // The counts are three labels rather than one so that only the overdue part can change
        // colour and weight. The separators belong to the outer labels and the spacing is 0, which
        // makes them read as one line: for 2 overdue tasks the middle label is "2 em atraso".
        const qint64 overdue = teamSummaryCount(row, u"overdue_count");
        auto* counts = new QHBoxLayout;
        counts->setSpacing(0);
        auto* open = new QLabel(
            countedText(teamSummaryCount(row, u"open_count"), QStringLiteral("aberta"), QStringLiteral("abertas"))
                + QStringLiteral(" · "),
            entry);
        open->setTextFormat(Qt::PlainText);
        open->setProperty("textRole", QStringLiteral("caption"));
        auto* late = new QLabel(QString::number(overdue) + QStringLiteral(" em atraso"), entry);
        late->setTextFormat(Qt::PlainText);
        late->setObjectName(QStringLiteral("teamSummary_overdue_count"));
        late->setProperty("textRole", overdue >= 1 ? QStringLiteral("danger") : QStringLiteral("caption"));
        if (overdue >= 1) {
            QFont font = late->font();
            font.setPixelSize(12);
            font.setWeight(QFont::DemiBold);
            late->setFont(font);
        }
        auto* done = new QLabel(QStringLiteral(" · ")
                + countedText(
                    teamSummaryCount(row, u"done_count"), QStringLiteral("concluída"), QStringLiteral("concluídas")),
            entry);
        done->setTextFormat(Qt::PlainText);
        done->setProperty("textRole", QStringLiteral("caption"));
        counts->addWidget(open);
        counts->addWidget(late);
        counts->addWidget(done);
        counts->addStretch(1);
        lines->addLayout(counts);
        column->addWidget(entry);
    }
}

QCoro::Task<> showTeamSummary(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    // The exception is kept instead of being handled in the catch block, so that markReady below
    // runs after a failure as well as after a success.
    std::exception_ptr failure;
    JsonList rows;
    try {
        QCoro::Task<JsonList> loading = readProvider(taskApiProvider).getTaskTeamSummary();
        auto awaitedRows = co_await std::move(loading);
        rows = std::move(awaitedRows);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the check on the page, so it is called even when the page closed during the
    // load.
    page.markReady();
    if (!page.alive())
        co_return;
    if (failure) {
        AppNotice::show(page.page, errorNotice(QStringLiteral("Erro ao carregar visão da equipe"), failure));
        co_return;
    }
    // Decided once, when the dialog opens; without this permission the body creates no attention
    // buttons.
    const bool canCall = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("access.write"));
    auto* dialog = new AppDialog(dialogParentFor(page.page));
    dialog->setObjectName(QStringLiteral("teamSummaryDialog"));
    // The 48 covers the left and right margins of 24 each, leaving 560 for the content.
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(page.page, 560 + 48)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* heading = new AppDialogTitle(QStringLiteral("Visão da equipe"));
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    if (rows.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhuma tarefa para resumir."));
        none->setContentsMargins(0, 24, 0, 24);
        column->addWidget(none);
    } else {
        auto* scroll = new QScrollArea(dialog);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The choice between table and list is made from the page's size at this moment and is
        // passed to the body as a fixed value.
        auto* body = new TeamSummaryBody(rows, canCall, AppBreakpoints::isCompact(page.page));
        scroll->setWidget(body);
        // On the dialog's own surface (setWidget fills the body's background).
        scroll->viewport()->setAutoFillBackground(false);
        body->setAutoFillBackground(false);
        // Allows 44 per row, plus one for the header line and 16 more, up to 420. Three rows give
        // 4 * 44 + 16 = 192; eight give 412; from nine on the limit applies and the rest scrolls.
        scroll->setMinimumHeight(std::min(420, int(rows.size() + 1) * 44 + 16));
        // The dialog is the context of the connection, so the handler that captures it cannot run
        // after it is destroyed.
        QObject::connect(body, &TeamSummaryBody::callAttentionRequested, dialog, [dialog](const QJsonObject& row) {
            // Rows without an id have no button, but the id is optional and must be tested before
            // it is dereferenced.
            const std::optional<qint64> userId = teamSummaryUserId(row);
            if (!userId)
                return;
            const QString name = readText(row, u"name", QStringLiteral("Colaborador"));
            whileAlive(dialog, showCallAttentionDialog(dialog, name, *userId), [](bool) {});
        });
        column->addWidget(scroll, 1);
    }
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(new DialogActions({ close }));
    // The flow stays suspended here until the dialog closes. Closing carries no choice, so the
    // answer is not used.
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, teamSummaryDialogKey);
    Q_UNUSED(answer);
}

} // namespace oravela

#include "moc_team_summary_dialog.cpp"
