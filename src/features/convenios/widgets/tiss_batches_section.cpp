/*
 * Shows the insurer batches as a table when the section is wide and as cards when it is narrow,
 * and runs the download, sent, return and undo actions on them. A load puts its answer in m_state,
 * and redraw() then derives the list, the badge and both views from that state, the chosen sort
 * and the user's rights. A click in either view reaches runAction() as a batch and an action key.
 * After a change on the service the list is asked for again instead of being edited in place, so
 * what is shown comes from the service's answer.
 */
#include "features/convenios/widgets/tiss_batches_section.h"

#include "core/api/file/file_api.h"
#include "core/api/request_owner.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/utils/table_sort.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/mark_sent_dialog.h"
#include "features/convenios/widgets/tiss_batch_return_dialog.h"
#include "features/convenios/widgets/tiss_labels.h"
#include "features/convenios/widgets/tiss_page_state.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QString batchStatus(const QJsonObject& batch) { return readText(batch, u"status"); }

QString batchNumber(const QJsonObject& batch) { return jsonIdAsString(batch.value(u"number")).value_or(QString()); }

// The caller picks the wording for a batch without an insurer's name: undo() passes "convênio", so
// its question reads "Desfazer o lote 12 de convênio?".
QString batchInsurer(const QJsonObject& batch, const QString& absent)
{
    const QString name = readText(batch, u"insurer_name");
    return name.isEmpty() ? absent : name;
}

// "Protocolo 123 · Enviado em 05/03/2024": the parts the batch has.
QString batchSendingLine(const QJsonObject& batch)
{
    // Trimmed first, so a protocol made of blanks counts as none and no bare "Protocolo " is
    // shown.
    const QString protocol = readText(batch, u"protocol_number").trimmed();
    // Both tests are needed: a missing key reads as Undefined, for which isNull() is false, while
    // a key holding null is contained in the object. Either one means the batch has no sending
    // date.
    const bool sent = batch.contains(u"sent_at") && !batch.value(u"sent_at").isNull();
    return joinTissParts({ protocol.isEmpty() ? QString() : QStringLiteral("Protocolo ") + protocol,
        sent ? QStringLiteral("Enviado em ") + tissDate(batch.value(u"sent_at")) : QString() });
}

// Gives the value a column sorts by, which is not always the text it shows. Type and status sort
// by their label, so the order matches what is read. Other keys keep their JSON type: totals of
// 9000 and 10000 cents stay numbers, whereas as text "10000" would come before "9000".
QVariant batchSortValue(const QJsonObject& batch, const QString& key)
{
    if (key == u"guide_type")
        return tissGuideTypeLabel(readText(batch, u"guide_type")).value_or(QString());
    if (key == u"status") {
        // A status outside the vocabulary has no label and sorts as an invalid QVariant, the same
        // as a missing value.
        const std::optional<QString> label = tissStatusLabel(tissBatchStatuses(), batchStatus(batch));
        return label ? QVariant(*label) : QVariant();
    }
    const QJsonValue value = batch.value(key);
    // The null test matters: toVariant() turns a JSON null into a valid QVariant holding a null
    // pointer, so null and missing would otherwise be two different values to the sort.
    return value.isUndefined() || value.isNull() ? QVariant() : value.toVariant();
}

// The batch file's address, handed only to the browser through the service-link check.
QCoro::Task<> openBatchFile(QString fileId)
{
    // The file id is a by-value parameter, so the coroutine keeps its own copy while it waits; a
    // reference could outlive the caller's string.
    QCoro::Task<QJsonObject> asking = readProvider(fileApiProvider).getStoredFileDownloadUrl(fileId, true);
    const QJsonObject answer = co_await std::move(asking);
    const QString address = readText(answer, u"download_url");
    // A missing address and a link that was not opened both become an exception, so they reach the
    // same error handler in download() as a failed request does.
    if (address.isEmpty() || !openServiceLink(address))
        throw std::runtime_error("batch file address refused");
}

} // namespace

// The order counts: the request is started, build() makes the widgets, and only then does
// showBatches() take the task, because its redraw() uses the scaffold, the table and the cards. A
// change of the signed-in user only redraws, since rights and hidden amounts are worked out from
// the list already held; a change of unit loads the list again.
TissBatchesSection::TissBatchesSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tissBatchesSection"));
    // Asked before the section is made, as the guides are: the batches travel and are decoded meanwhile.
    QCoro::Task<JsonList> first = batchesRequest();
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TissBatchesSection::redraw);
    new UnitScopeListener(this, [this] { load(); });
    showBatches(std::move(first));
}

TissBatchesSection::~TissBatchesSection() = default;

// Asked of the current user at each call and never stored. The buttons ask it when deciding
// whether to show, and markSent() and registerReturn() ask again, as the rights may have changed
// since the button was drawn.
bool TissBatchesSection::mayUpdate() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("update"));
}

// A right of its own, apart from updating: on a closed batch, a user who may update but not delete
// is offered "Marcar como enviado" and not "Desfazer".
bool TissBatchesSection::mayDelete() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
}

// Decides two things: whether amounts are masked in both views, and whether a return can be
// registered, since that dialog works with the amounts paid. With no user signed in, an empty
// object is judged instead.
bool TissBatchesSection::showMoney() const
{
    return userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
}

// Runs once, from the constructor. The table has to exist before setUpColumns(), which measures
// text with its font, and buildCards() has to run before m_cards is added to the column.
void TissBatchesSection::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("tissBatchesScaffold"));
    m_scaffold->setLoading(LoadingState::list(3));
    m_scaffold->setPadding(QMargins(0, 8, 0, 0));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Lotes de convênio"));
    m_count = new CountBadge(0, QStringLiteral("lote"), QStringLiteral("lotes"), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("tissBatchesCount"));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("tissBatchesRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &TissBatchesSection::load);
    header->setActions({ m_count, m_refresh });
    m_scaffold->setHeader(header);
    auto* hint = new MeasuredWrapLabel(
        QStringLiteral("Baixe o arquivo e suba no portal da operadora. Marcado como enviado, o lote "
                       "vira conta a receber do convênio; o retorno da operadora dá baixa no que "
                       "foi pago e registra a glosa."),
        nullptr, "caption");
    // Placed hidden, then shown: a toolbar placed as it shows is laid out at once, before the section has its size
    // and the text its font, and again when the section shows.
    hint->hide();
    m_scaffold->setToolbar(hint);
    hint->show();
    auto* empty = new EmptyState(QStringLiteral("Nenhum lote ainda"),
        QStringLiteral("Gere o lote em Guias, marcando as guias prontas de um convênio."));
    empty->setIcon(AppIconKind::inventory);
    m_scaffold->setEmptyState(empty);
    m_table = new DataTable;
    m_table->setObjectName(QStringLiteral("tissBatchesTable"));
    m_table->setServerSort(true);
    // The section does the sorting: the handler only keeps the key and direction, and
    // visibleBatches() applies them to the list already loaded. No request is made, and the cards
    // follow the same order as the table.
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key, Qt::SortOrder order) {
        m_sortKey = key;
        m_ascending = order == Qt::AscendingOrder;
        redraw();
    });
    connect(m_table, &DataTable::actionTriggered, this, &TissBatchesSection::runAction);
    setUpColumns();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Table and cards share one column with equal stretch. As one of them is hidden at a time, the
    // visible one gets the whole height.
    m_table->setParent(body);
    column->addWidget(m_table, 1);
    buildCards(body);
    column->addWidget(m_cards, 1);
    m_scaffold->setContent(body);
    m_scaffold->setScrollable(false);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &TissBatchesSection::load);
}

// One definition of the actions serves the table and the cards. The download depends only on the
// batch having a file, the others on status and rights: with full rights, a closed batch offers
// sent and undo, a sent one offers return. The conditions capture this and read the rights and
// m_undoing when called, so a redraw is enough to bring the buttons up to date.
QList<RecordAction> TissBatchesSection::batchActions()
{
    // Captured by value below, because the actions' conditions are called long after this function
    // has returned.
    const auto isClosed = [](const QJsonObject& batch) { return batchStatus(batch) == u"closed"; };
    // Text buttons: a batch's actions read as words beside their icons.
    return {
        RecordAction { .key = QStringLiteral("download"),
            .icon = QStringLiteral("download"),
            .tooltip = QStringLiteral("Baixar arquivo"),
            .shownFor = [](const QJsonObject& batch) { return !readText(batch, u"xml_file_id").isEmpty(); },
            .label = QStringLiteral("Baixar arquivo") },
        RecordAction { .key = QStringLiteral("sent"),
            .icon = QStringLiteral("send"),
            .tooltip = QStringLiteral("Marcar como enviado"),
            .shownFor = [this, isClosed](const QJsonObject& batch) { return isClosed(batch) && mayUpdate(); },
            .label = QStringLiteral("Marcar como enviado") },
        RecordAction { .key = QStringLiteral("return"),
            .icon = appIconName(AppIconKind::factCheck),
            .tooltip = QStringLiteral("Lançar retorno"),
            .shownFor
            = [this](const QJsonObject& batch) { return batchStatus(batch) == u"sent" && mayUpdate() && showMoney(); },
            .label = QStringLiteral("Lançar retorno") },
        RecordAction { .key = QStringLiteral("undo"),
            .icon = QStringLiteral("undo"),
            .tooltip = QStringLiteral("Desfazer"),
            .danger = true,
            .shownFor = [this, isClosed](const QJsonObject& batch) { return isClosed(batch) && mayDelete(); },
            .enabledFor =
                [this](const QJsonObject& batch) {
                    // Looks the id up in the same text form undo() inserts; a different conversion
                    // on either side would leave the button enabled during the undo.
                    return !m_undoing.contains(jsonIdAsString(batch.value(u"id")).value_or(QString()));
                },
            .label = QStringLiteral("Desfazer") },
    };
}

// The keys must match those given in batchActions(); a key not named here does nothing.
void TissBatchesSection::runAction(const QJsonObject& batch, const QString& key)
{
    if (key == u"download")
        download(batch);
    else if (key == u"sent")
        markSent(batch);
    else if (key == u"return")
        registerReturn(batch);
    else if (key == u"undo")
        undo(batch);
}

// Sets what a card shows and makes m_cards, which build() then places. The texts follow the
// table's columns, so a change to what a column shows usually needs its counterpart here.
void TissBatchesSection::buildCards(QWidget* body)
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("inventory_2"); };
    content.title = [](const QJsonObject& batch) { return readText(batch, u"insurer_name", QStringLiteral("—")); };
    content.subtitle = [](const QJsonObject& batch) -> QString {
        const QString number = jsonIdAsString(batch.value(u"number")).value_or(QString());
        return QStringLiteral("Lote ") + (number.isEmpty() ? QStringLiteral("—") : number) + QStringLiteral(" · ")
            + tissCompetence(batch.value(u"competence"));
    };
    content.pill = [this](const QJsonObject& batch) -> std::optional<RecordCardPill> {
        // The pill stays for a user who may not see values: the last argument of moneyFromCents
        // hides the amount, not the pill.
        return RecordCardPill { moneyFromCents(tissCents(batch, u"total_cents"), QStringLiteral("—"), !showMoney()),
            appColors().inkSoft };
    };
    // Under the card's full width, wrapping: the status, the kind and count of guides, the paid and glossed
    // amounts once a return came, and where the batch was sent.
    content.links = [this](const QJsonObject& batch) {
        const QString count = jsonIdAsString(batch.value(u"guides_count")).value_or(QStringLiteral("0"));
        QList<RecordCardLink> lines {
            { QStringLiteral("status"), tissStatusBadge(tissBatchStatuses(), batch.value(u"status")).label },
            { QStringLiteral("guides"),
                tissGuideTypeLabel(readText(batch, u"guide_type")).value_or(QStringLiteral("—")) + QStringLiteral(" · ")
                    + count + QStringLiteral(" guias") },
        };
        // A missing amount counts as zero, and one amount above zero is enough for the line. A
        // batch glossed in full, with 0 paid and 15000 cents glossed, still shows both figures;
        // with both at zero the line is left out.
        const qint64 paid = tissCents(batch, u"paid_cents").value_or(0);
        const qint64 glossed = tissCents(batch, u"glossed_cents").value_or(0);
        if (paid > 0 || glossed > 0)
            lines.append({ QStringLiteral("paid"),
                QStringLiteral("Pago ") + moneyFromCents(paid, QString(), !showMoney()) + QStringLiteral(" · Glosa ")
                    + moneyFromCents(glossed, QString(), !showMoney()) });
        const QString sending = batchSendingLine(batch);
        // The table's caption may break between protocol and date; on a card the line breaks
        // become " · " so the parts run on as one text.
        if (!sending.isEmpty())
            lines.append({ QStringLiteral("sent"), QString(sending).replace(u'\n', QStringLiteral(" · ")) });
        return lines;
    };
    content.linkLines = 3;
    content.actions = batchActions();
    m_cards = new DataCardList(content, body);
    m_cards->setObjectName(QStringLiteral("tissBatchCards"));
    m_cards->setShowActions(true);
    // Only the cards' action buttons are connected to anything, so the card itself does not
    // respond as a whole.
    m_cards->setActivatable(false);
    connect(m_cards, &DataCardList::actionTriggered, this, &TissBatchesSection::runAction);
    // Hidden until redraw() or a resize compares the width and picks the view.
    m_cards->hide();
}

// Measures the section's own width, not the window's. The limit itself belongs to the table: at
// exactly compactBelow this is false.
bool TissBatchesSection::isCompact() const { return width() < AppBreakpoints::compactBelow; }

void TissBatchesSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Switching views needs no new data, because redraw() fills both of them, the hidden one
    // included.
    m_table->setVisible(!isCompact());
    m_cards->setVisible(isCompact());
}

// The order in which columns are appended matters: the two-line delegate at the end is attached by
// position.
void TissBatchesSection::setUpColumns()
{
    // Serves name and number fields alike by reading them as text. A value that is missing or
    // empty gives the column's own placeholder, "—" for an insurer and "0" for a count of guides.
    const auto shownText = [](const QString& key, const QString& title, const QString& absent) {
        return DataColumn::text(key, title).readBy([key, absent](const QJsonObject& batch) -> QVariant {
            const QString text = jsonIdAsString(batch.value(key)).value_or(QString());
            return text.isEmpty() ? absent : text;
        });
    };
    QList<DataColumn> columns;
    columns.append(
        shownText(QStringLiteral("insurer_name"), QStringLiteral("Convênio"), QStringLiteral("—")).namingRows());
    // The batch's number, month and total are never cut: a part of one reads as another.
    DataColumn number = shownText(QStringLiteral("number"), QStringLiteral("Lote"), QStringLiteral("—"))
                            .withWidth(90)
                            .keepingWholeText();
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(number);
    columns.append(
        DataColumn::text(QStringLiteral("competence"), QStringLiteral("Competência"))
            .readBy([](const QJsonObject& batch) -> QVariant { return tissCompetence(batch.value(u"competence")); })
            .withWidth(144)
            .keepingWholeText());
    columns.append(DataColumn::text(QStringLiteral("guide_type"), QStringLiteral("Tipo"))
                       .readBy([](const QJsonObject& batch) -> QVariant {
                           return tissGuideTypeLabel(readText(batch, u"guide_type")).value_or(QStringLiteral("—"));
                       })
                       .withWidth(100)
                       .keepingWholeText());
    DataColumn guides
        = shownText(QStringLiteral("guides_count"), QStringLiteral("Guias"), QStringLiteral("0")).withWidth(80);
    guides.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(guides);
    DataColumn total
        = DataColumn::text(QStringLiteral("total_cents"), QStringLiteral("Total"))
              .readBy([this](const QJsonObject& batch) -> QVariant {
                  // Read once per cell, so the total, the paid and the glossed amounts are masked
                  // together or not at all.
                  const bool hidden = !showMoney();
                  const QString shown = moneyFromCents(tissCents(batch, u"total_cents"), QStringLiteral("—"), hidden);
                  const qint64 paid = tissCents(batch, u"paid_cents").value_or(0);
                  const qint64 glossed = tissCents(batch, u"glossed_cents").value_or(0);
                  if (paid <= 0 && glossed <= 0)
                      return shown;
                  // With a total of 100000 cents, 80000 paid and 20000 glossed, the total stands
                  // on the first line and "Pago … · Glosa …" on the second. The explicit QString
                  // gives the return a plain string even where Qt's string builder gives
                  // concatenations a type of their own.
                  return QString(shown + QStringLiteral("\nPago ") + moneyFromCents(paid, QString(), hidden)
                      + QStringLiteral(" · Glosa ") + moneyFromCents(glossed, QString(), hidden));
              })
              .withWidth(250)
              .keepingWholeText();
    total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns.append(total);
    DataColumn status = DataColumn::badges(QStringLiteral("Situação"), [](const QJsonObject& batch) {
        const TissStatus shown = tissStatusBadge(tissBatchStatuses(), batch.value(u"status"));
        return DataBadge { shown.label, shown.tone };
    }).withWidth(290);
    status.key = QStringLiteral("status");
    // The function is used as the caption directly; a batch with neither protocol nor sending date
    // has no parts to show under its pill.
    status.caption = batchSendingLine;
    // Held beside the buttons, the status keeps room for its longest pill ("Aguardando envio"): a cut one
    // reads as another.
    int widestPill = 0;
    for (const TissStatus& each : tissBatchStatuses())
        widestPill = std::max(widestPill, badgePill::size(m_table->view()->font(), each.label).width());
    // Padding is added for both sides of the cell: a widest pill of 130 and a padding of 12 would
    // give a minimum of 154.
    status.minWidth = widestPill + 2 * dataTableMetrics::cellPaddingX;
    // Where the eight columns do not fit, the batch's status stays in sight beside its buttons.
    status.keptInView = true;
    columns.append(status);
    // One under the other: the column is as wide as one button, which leaves the batch's status its room.
    DataColumn actions = DataColumn::actionButtons(batchActions());
    actions.stackedActions = true;
    actions.key = QStringLiteral("actions");
    actions.title = QStringLiteral("Ações");
    columns.append(actions);
    m_table->setColumns(columns);
    // Position 5, counted from zero, is the total, after insurer, number, month, type and guide
    // count. A column added or moved before it must change this number, or the two-line cell is
    // drawn by the wrong delegate. The view does not own its delegates, hence the view as parent.
    m_table->view()->setItemDelegateForColumn(5, new TissTwoLineDelegate(m_table->view()));
}

// The common way to refresh, used by the button, the retry, a change of unit and finished writes.
void TissBatchesSection::load() { showBatches(batchesRequest()); }

QCoro::Task<JsonList> TissBatchesSection::batchesRequest()
{
    // Has to be a named variable: a temporary would be destroyed at the end of this statement,
    // before the request below is made.
    const RequestOwnerGuard owner(this);
    return readProvider(tissApiProvider).getTissBatches();
}

// Clears the old message before loading, so an earlier failure is not shown beside the new
// attempt. The redraw at the end shows the loading state at once; the one in the callback shows
// the answer or the error.
void TissBatchesSection::showBatches(QCoro::Task<JsonList> batches)
{
    m_error.clear();
    loadInto(this, m_state, std::move(batches), [this](std::exception_ptr error) {
        // A null pointer means the load succeeded, and m_error then stays empty.
        if (error)
            m_error = messageFromError(error, QStringLiteral("Não foi possível carregar os lotes."));
        redraw();
    });
    redraw();
}

// Before the first answer this is an empty list. Until a column is chosen the service's order is
// kept, and sorting works on a copy, so m_state never loses that order.
JsonList TissBatchesSection::visibleBatches() const
{
    const JsonList batches = m_state.value().value_or(JsonList {});
    if (!m_sortKey)
        return batches;
    const QString key = *m_sortKey;
    return sortedMaps(
        batches, [key](const QJsonObject& batch) { return batchSortValue(batch, key); }, m_ascending);
}

// Rebuilds the display from current state and changes none of that state, so it can be called
// after any change, in any order and repeatedly.
void TissBatchesSection::redraw()
{
    const JsonList batches = visibleBatches();
    m_count->setLabel(CountBadge::countLabel(int(batches.size()), QStringLiteral("lote"), QStringLiteral("lotes")));
    m_count->setVisible(!batches.isEmpty());
    // A refresh of a list on screen keeps it there, and the button stays usable.
    m_refresh->setEnabled(!(m_state.isLoading() && batches.isEmpty()));
    showTissListState(m_scaffold, m_state, batches.isEmpty(), m_error);
    m_table->setRecords(batches);
    m_cards->setRecords(batches);
    // Repeated from resizeEvent(), so the right view is also chosen when the list changes without
    // a change of size.
    m_table->setVisible(!isCompact());
    m_cards->setVisible(isCompact());
}

// m_downloading holds the files being asked for, so a second click on the same batch is ignored
// while other batches can still be downloaded. The id is taken out on success and on failure
// alike; left in, it would block that file for as long as the section lives.
void TissBatchesSection::download(const QJsonObject& batch)
{
    const QString fileId = readText(batch, u"xml_file_id");
    if (fileId.isEmpty() || m_downloading.contains(fileId))
        return;
    m_downloading.insert(fileId);
    whileAlive(
        this, openBatchFile(fileId), [this, fileId] { m_downloading.remove(fileId); },
        [this, fileId](std::exception_ptr error) {
            m_downloading.remove(fileId);
            AppNotice::error(
                this, messageFromError(error, QStringLiteral("Não foi possível baixar o arquivo do lote.")));
        });
}

// The dialog's end decides what follows: left does nothing, saved gives the notice and reloads,
// and an unconfirmed end reloads without claiming success.
void TissBatchesSection::markSent(const QJsonObject& batch)
{
    if (!mayUpdate())
        return;
    whileAlive(this, showMarkSentDialog(this, batch), [this](FormDialogEnd end) {
        if (end == FormDialogEnd::left)
            return;
        // Left after a lost answer the batch may be sent: the list says which.
        if (end == FormDialogEnd::saved)
            AppNotice::success(
                this, QStringLiteral("Lote marcado como enviado. A conta a receber do convênio já está em Receitas."));
        load();
    });
}

// Needs the right to update and sight of the amounts, the same conditions as its button. An
// unconfirmed end reloads here too, as the return may have been registered, and the new list shows
// the batch's actual status.
void TissBatchesSection::registerReturn(const QJsonObject& batch)
{
    if (!mayUpdate() || !showMoney())
        return;
    whileAlive(this, showTissBatchReturnDialog(this, batch), [this](FormDialogEnd end) {
        if (end == FormDialogEnd::left)
            return;
        if (end == FormDialogEnd::saved)
            AppNotice::success(this, QStringLiteral("Retorno do convênio lançado"));
        load();
    });
}

void TissBatchesSection::undo(const QJsonObject& batch)
{
    if (!mayDelete())
        return;
    // Taken out of the batch now, as the functions below run after the question is answered, when
    // the batch reference may no longer be valid; they capture this copy.
    const QString id = jsonIdAsString(batch.value(u"id")).value_or(QString());
    const ConfirmOptions question { QStringLiteral("Desfazer lote"),
        QStringLiteral("Desfazer o lote ") + batchNumber(batch) + QStringLiteral(" de ")
            + batchInsurer(batch, QStringLiteral("convênio"))
            + QStringLiteral("? O arquivo é descartado e as guias voltam para a lista de prontas."),
        QStringLiteral("Desfazer"), QStringLiteral("Cancelar"), true };
    // The delete is handed over as a function, not as a started request, so it can wait for the
    // user's confirmation.
    ConfirmedWrite write = tissListAction(
        this, question, [id] { return readProvider(tissApiProvider).deleteTissBatch(id); },
        QStringLiteral("Lote desfeito. As guias voltaram para a lista de prontas."), [this] { load(); });
    // The batch's "Desfazer" fades while its undo is on its way.
    write.busy = [this, id](bool busy) {
        // Ids are kept in a set so that undoing batches 7 and 9 at once fades both buttons and
        // frees each on its own. The redraw is what makes the buttons read the set again.
        if (busy)
            m_undoing.insert(id);
        else
            m_undoing.remove(id);
        redraw();
    };
    // The write is moved away here, so its busy handler must be set before this line. m_undoAsked
    // is separate from m_undoing: it goes to the confirming step with the batch's id, while
    // m_undoing only drives the button.
    confirmThenWriteOnce(this, m_undoAsked, id, std::move(write));
}

} // namespace oravela

#include "moc_tiss_batches_section.cpp"
