/*
 * Builds the page where a clinic uploads exams, gives waiting documents a patient and manages its
 * connectors. Data comes in through load(), which runs fetchLists() and ends in loaded(); that
 * copies the answer to m_lists, and redraw() then drops the old content and builds it anew from
 * m_lists. Button presses start coroutines that call the service or open a dialog, and once
 * something may have changed there they call load() again instead of editing m_lists. The page can
 * be destroyed while such a coroutine waits, so they keep a QPointer to it and check that before
 * touching members again.
 */
#include "features/device_connectors/screens/device_connectors_screen.h"

#include "core/api/integration/integration_api.h"
#include "core/api/network/network_api.h"
#include "core/api/result_readers.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/device_connectors/models/device_connector_display.h"
#include "features/device_connectors/widgets/activation_dialog.h"
#include "features/device_connectors/widgets/attach_exam_dialog.h"
#include "features/device_connectors/widgets/connector_tile.h"
#include "features/device_connectors/widgets/new_connector_dialog.h"
#include "features/device_connectors/widgets/pending_exam_cards.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace oravela {

namespace {

const QString uploadLabel = QStringLiteral("Enviar exames");

// One after the other: the inbox is read once the connectors answered.
QCoro::Task<DeviceLists> fetchLists()
{
    // Each call is kept in a named task and then awaited. An exception from either request, or
    // from requireList below, leaves through this coroutine, so the caller gets both lists or an
    // error, never one list alone.
    QCoro::Task<QJsonObject> connectorsCall = readProvider(integrationApiProvider).getDeviceConnectors();
    const QJsonObject connectors = co_await std::move(connectorsCall);
    QCoro::Task<JsonList> importsCall = readProvider(networkApiProvider).getDeviceImports();
    DeviceLists lists;
    auto awaitedImports = co_await std::move(importsCall);
    lists.imports = std::move(awaitedImports);
    // An answer without its connector list is a failed load, not a clinic without connectors.
    lists.connectors = requireList(connectors.value(u"connectors"), QStringLiteral("connectors"), Absent::IsError);
    // A missing or non-text address becomes an empty string, and inboxCard() then leaves the
    // e-mail part out; unlike a missing connector list, it does not fail the load.
    lists.examEmail = connectors.value(u"exam_email").toString();
    co_return lists;
}

// Goes through QVariant because QJsonValue::toString() gives an empty string for a number: this
// way 42 and "42" both become "42". A record without an id gives an empty string.
QString idOf(const QJsonObject& record) { return record.value(u"id").toVariant().toString(); }

// Tiles go in groups of this many: a long list then never gives one widget thousands of children, which
// Qt lays out and paints in time that grows with the square of their number.
constexpr qsizetype tilesPerGroup = 50;

// A card with one tile per record, in the service's order, divided by thin lines.
QWidget* tileCard(QWidget* parent, const QString& name, const JsonList& records,
    const std::function<QWidget*(const QJsonObject&, QWidget*)>& makeTile)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(name);
    auto* body = new QWidget;
    auto* groups = new QVBoxLayout(body);
    groups->setContentsMargins(0, 0, 0, 0);
    QWidget* group = nullptr;
    QVBoxLayout* rows = nullptr;
    for (qsizetype index = 0; index < records.size(); ++index) {
        // With 120 records, indexes 0, 50 and 100 open a group, giving groups of 50, 50 and 20
        // tiles. The dividers before 50 and 100 go in the body, between the groups; the others go
        // inside a group, so two neighbouring tiles have one line between them.
        if (index % tilesPerGroup == 0) {
            if (index > 0)
                groups->addWidget(new DividerLine(body));
            group = new QWidget(body);
            rows = new QVBoxLayout(group);
            rows->setContentsMargins(0, 0, 0, 0);
            // The same gap inside a group as between groups, so a group's edge does not show.
            rows->setSpacing(groups->spacing());
            groups->addWidget(group);
        } else {
            rows->addWidget(new DividerLine(group));
        }
        rows->addWidget(makeTile(records.at(index), group));
    }
    card->setContent(body);
    return card;
}

} // namespace

DeviceConnectorsScreen::DeviceConnectorsScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
    , m_upload(makeFilledButton(uploadLabel))
    , m_create(
          new AppCreateButton(QStringLiteral("Novo conector"), AppIconKind::add, AppCreateButtonStyle::primary, true))
    , m_box(new QWidget)
{
    setObjectName(QStringLiteral("deviceConnectorsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Equipamentos e exames"));
    header->setSubtitle(QString::fromUtf8("Exames, laudos e resultados de aparelhos indo direto para o prontuário"));
    m_upload->setIcon(themedIcon(u"upload", Qt::white));
    connect(m_upload, &QPushButton::clicked, this, [this] { uploadExams(); });
    auto* help = makeTextButton(QStringLiteral("Como instalar"));
    help->setIcon(themedIcon(u"help_outline", appColors().inkSoft));
    connect(help, &QPushButton::clicked, this, [this] { openLinkOrNotice(this, connectorHelpAddress()); });
    connect(m_create, &QAbstractButton::clicked, this, [this] { create(); });
    header->setActions({ m_upload, help, m_create });
    m_scaffold->setHeader(header);
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_box);
    m_scaffold->setErrorMessage(QString::fromUtf8("Não foi possível carregar os equipamentos."));
    // The task ends as soon as the load has been started; it does not wait for the lists.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &DeviceConnectorsScreen::load);
    // Comes last, because load() redraws at once and that uses the scaffold and the upload button
    // set up above.
    load();
}

DeviceConnectorsScreen::~DeviceConnectorsScreen() = default;

void DeviceConnectorsScreen::load()
{
    // loaded() gets a null error on success. The redraw that follows does not wait for the answer:
    // it shows the state of m_loads as it stands now, such as the loading page on a first visit.
    loadInto(this, m_loads, fetchLists(), [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void DeviceConnectorsScreen::loaded(std::exception_ptr error)
{
    if (!error) {
        // m_lists is a copy apart from m_loads, replaced only on success, so a failed load leaves
        // the last lists in place.
        m_lists = *m_loads.value();
        // The lists are fresh, so records held back by askThenRun() accept presses again. After a
        // failed load the keys stay and those records go on ignoring them.
        m_changing.clear();
    }
    redraw();
}

void DeviceConnectorsScreen::redraw()
{
    // An empty m_progress means no upload is running. uploadExams() calls this before each file,
    // so the button doubles as the progress display and stays disabled until the text is cleared.
    m_upload->setEnabled(m_progress.isEmpty());
    m_upload->setText(m_progress.isEmpty() ? uploadLabel : m_progress);
    if (m_loads.status() == LoadStatus::failed) {
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    // A reload keeps what is on screen.
    if (m_loads.isLoading() && m_lists.connectors.isEmpty() && m_lists.imports.isEmpty()) {
        // Reached only with both lists empty, so a clinic with no connectors and no waiting
        // documents sees the loading page on a reload too.
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    // Later: a tile's button may still be inside its click.
    if (m_content) {
        // Hidden now so that the layout leaves it out while it waits for deletion; otherwise old
        // and new content would share the page for a moment.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content();
    m_box->layout()->addWidget(m_content);
    m_content->show();
    m_scaffold->setStatus(PageStatus::data);
}

QWidget* DeviceConnectorsScreen::content()
{
    auto* body = new QWidget(m_box);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(inboxCard(body));
    column->addSpacing(8);
    if (!m_lists.imports.isEmpty())
        column->addWidget(pendingSection(body));
    column->addWidget(connectorsSection(body));
    column->addStretch(1);
    return body;
}

QWidget* DeviceConnectorsScreen::inboxCard(QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("examInboxCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new MeasuredWrapLabel(QStringLiteral("Exames sem abrir a ficha"), body, "subtitle"));
    column->addWidget(new MeasuredWrapLabel(
        QString::fromUtf8("Clique em Enviar exames e escolha vários arquivos de uma vez (PDF ou foto). O sistema lê "
                          "cada um, acha o paciente pelo CPF ou pelo nome com a data de nascimento e salva na aba "
                          "certa do prontuário. Se tiver qualquer dúvida, o exame espera aqui você escolher o "
                          "paciente."),
        body, "muted"));
    const QString email = m_lists.examEmail;
    if (!email.isEmpty()) {
        column->addWidget(new MeasuredWrapLabel(
            QString::fromUtf8("Ou mande por e-mail (serve para o aparelho que tem a opção \"enviar por e-mail\" e "
                              "para o laboratório):"),
            body, "muted"));
        auto* row = new QHBoxLayout;
        QLabel* address = new MeasuredWrapLabel(email, body);
        address->setObjectName(QStringLiteral("examEmail"));
        address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        row->addWidget(address);
        auto* copy = makeTextButton(QStringLiteral("Copiar"), body);
        copy->setIcon(themedIcon(u"content_copy", appColors().inkSoft));
        connect(copy, &QPushButton::clicked, this, [this, email] {
            if (copyToClipboard(email, this))
                AppNotice::success(this, QStringLiteral("E-mail copiado."));
        });
        row->addWidget(copy);
        row->addStretch(1);
        column->addLayout(row);
    }
    card->setContent(body);
    return card;
}

QWidget* DeviceConnectorsScreen::pendingSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new MeasuredWrapLabel(
        QStringLiteral("Esperando paciente (") + QString::number(m_lists.imports.size()) + QStringLiteral(")"), section,
        "subtitle"));
    column->addWidget(new MeasuredWrapLabel(
        QString::fromUtf8("O sistema só anexa sozinho quando tem certeza de quem é. Estes chegaram sem CPF ou com "
                          "mais de um paciente parecido: escolha o paciente ou descarte."),
        section, "muted"));
    // Painted cards: thousands of waiting documents cost only the few on screen.
    auto* cards = new DataCardList(PendingExamCards::content(m_pendingNarrow), section);
    cards->setObjectName(QStringLiteral("pendingExamsList"));
    cards->setShowPill(false);
    cards->setRecords(m_lists.imports);
    cards->setFitsContent(true);
    connect(cards, &DataCardList::cardActivated, this, [this](const QJsonObject& deviceImport) { link(deviceImport); });
    // One signal carries the card's actions, told apart by key; a key not listed here does
    // nothing.
    connect(cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& deviceImport, const QString& key) {
        if (key == PendingExamCards::openKey)
            openLinkOrNotice(this, deviceImport.value(u"download_url").toString(),
                QStringLiteral("Não foi possível abrir o arquivo."));
        else if (key == PendingExamCards::discardKey)
            discard(deviceImport);
        else if (key == PendingExamCards::chooseKey)
            link(deviceImport);
    });
    column->addWidget(cards);
    // eventFilter() compares against m_pendingCards, so a list replaced by a redraw no longer
    // counts, even if it still gets events before its deletion.
    m_pendingCards = cards;
    cards->installEventFilter(this);
    return section;
}

// Below 420 pixels a card keeps "Escolher paciente" and puts the rest under "Mais ações".
bool DeviceConnectorsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pendingCards && event->type() == QEvent::Resize) {
        const bool narrow = m_pendingCards->width() < PendingExamCards::narrowBelow;
        // Resizing sends many events; the actions are rebuilt only when the limit is crossed. The
        // choice is kept in m_pendingNarrow, so the list built by the next redraw starts with the
        // same actions.
        if (narrow != m_pendingNarrow) {
            m_pendingNarrow = narrow;
            m_pendingCards->setContent(PendingExamCards::content(narrow));
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* DeviceConnectorsScreen::connectorsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new MeasuredWrapLabel(QStringLiteral("Conectores"), section, "subtitle"));
    if (m_lists.connectors.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Nenhum conector ainda"),
            QString::fromUtf8("O conector é um programa instalado no computador da clínica onde fica o sistema do "
                              "aparelho. Clique em Novo conector, baixe o programa e digite o código que aparecer."),
            PageStateIconKind::inbox, section);
        empty->setIconName(QStringLiteral("cable"));
        auto* createHere = new AppCreateButton(
            QStringLiteral("Novo conector"), AppIconKind::add, AppCreateButtonStyle::primary, false);
        connect(createHere, &QAbstractButton::clicked, this, [this] { create(); });
        empty->setAction(createHere);
        column->addWidget(empty);
        return section;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const bool compact = AppBreakpoints::isCompact(this);
    column->addWidget(tileCard(section, QStringLiteral("connectorsCard"), m_lists.connectors,
        [this, &clock, compact](const QJsonObject& connector, QWidget* body) -> QWidget* {
            // The handlers hold their own copy of the connector, since they run long after the
            // loop's reference to the record is gone. The outer function holds the clock by
            // reference, which is enough for it because tileCard() calls it before returning.
            return new ConnectorTile(
                connector, clock, compact, [this, connector] { revoke(connector); },
                [this, connector] { newCode(connector); }, body);
        }));
    return section;
}

QCoro::Task<> DeviceConnectorsScreen::uploadExams()
{
    // m_progress is filled for as long as files are being sent, so a second call then ends here.
    if (!m_progress.isEmpty())
        co_return;
    // The page may be closed and destroyed during a co_await below. This pointer turns null then,
    // and members must not be touched before it is checked.
    QPointer<DeviceConnectorsScreen> self(this);
    FilePickOptions options;
    options.multiple = true;
    options.extensions = QStringList { "pdf", "jpg", "jpeg", "png", "webp" };
    // Only the paths: each file is read when its turn comes, so one file at a time is in memory.
    QCoro::Task<std::optional<QStringList>> picking = readProvider(filePickerProvider).pickPaths(this, options);
    const std::optional<QStringList> paths = co_await std::move(picking);
    // A closed page, a cancelled picker and an empty choice all end here, with no notice.
    if (!self || !paths || paths->isEmpty())
        co_return;
    const QStringList files = *paths;
    int attached = 0;
    int waiting = 0;
    int failed = 0;
    // A file whose answer was lost may be stored: it is not counted among those that did not go.
    std::exception_ptr unconfirmed;
    for (qsizetype index = 0; index < files.size(); ++index) {
        // The index starts at 0, so the second of five files, index 1, reads "Lendo 2 de 5…".
        m_progress = QStringLiteral("Lendo ") + QString::number(index + 1) + QStringLiteral(" de ")
            + QString::number(files.size()) + QString::fromUtf8("…");
        redraw();
        QFile file(files.at(index));
        if (!file.open(QIODevice::ReadOnly)) {
            ++failed;
            continue;
        }
        // Read whole into a local, which lives in the coroutine's frame while the upload is
        // awaited and is freed when this round of the loop ends.
        const QByteArray bytes = file.readAll();
        file.close();
        const QString name = QFileInfo(files.at(index)).fileName();
        try {
            QCoro::Task<QJsonObject> sending = readProvider(networkApiProvider).uploadExamFile(bytes, name);
            const QJsonObject uploaded = co_await std::move(sending);
            // Any other status, or none, counts as waiting for a patient.
            if (uploaded.value(u"status").toString() == u"attached")
                ++attached;
            else
                ++waiting;
        } catch (...) {
            // Left out of the counts, and only the latest such error is kept: several lost answers
            // give one warning.
            if (isOutcomeUnknown(std::current_exception()))
                unconfirmed = std::current_exception();
            else
                ++failed;
        }
        // Leaving the page stops before the next file, silently.
        if (!self)
            co_return;
    }
    // The check in the loop comes after each upload's await, and a file that would not open skips
    // it without having awaited, so the page still exists here. Clearing the text before redraw()
    // is what gives the button back.
    m_progress.clear();
    redraw();
    // Say five files end as 2 attached, 1 waiting, 1 failed and 1 with no answer: the counts add
    // up to 4, the summary goes out as an error because of the failure, and the warning follows.
    // If every answer was lost, the sum is 0 and only the warning appears.
    if (attached + waiting + failed > 0) {
        const QString summary = DeviceConnectorDisplay::uploadSummary(attached, waiting, failed);
        if (failed == 0)
            AppNotice::success(this, summary);
        else
            AppNotice::error(this, summary);
    }
    if (unconfirmed)
        AppNotice::warning(this, unconfirmedSaveText(unconfirmed));
    load();
}

QCoro::Task<> DeviceConnectorsScreen::create()
{
    QPointer<DeviceConnectorsScreen> self(this);
    // Shared, so that the dialog's code and this coroutine can both reach the flag however long
    // each lives. It is looked at only when no connector came back.
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<std::optional<CreatedConnector>> asking = showNewConnectorDialog(this, lost);
    const std::optional<CreatedConnector> created = co_await std::move(asking);
    // Left after a lost answer, the connector may exist: the list read again tells.
    if (self && !created && *lost)
        load();
    if (!self || !created)
        co_return;
    QCoro::Task<> showing = showActivationDialog(this, created->name, created->code);
    co_await std::move(showing);
    if (self)
        load();
}

QCoro::Task<> DeviceConnectorsScreen::newCode(QJsonObject connector)
{
    // Asked without a question, so a second press while the first is on its way would issue another code.
    if (m_issuingCode)
        co_return;
    QPointer<DeviceConnectorsScreen> self(this);
    // Set before the first await, so that a second press arriving during the request already finds
    // it.
    m_issuingCode = true;
    QString code;
    try {
        QCoro::Task<QString> issuing = readProvider(integrationApiProvider).newDeviceConnectorCode(idOf(connector));
        auto awaitedCode = co_await std::move(issuing);
        // Carried out of the try block so that the dialog opens outside it: an error there is not
        // told as a failure to get the code.
        code = std::move(awaitedCode);
    } catch (...) {
        if (self) {
            m_issuingCode = false;
            AppNotice::error(this,
                refusedOrUnconfirmed(std::current_exception(), QString::fromUtf8("Não foi possível gerar o código.")));
        }
        co_return;
    }
    if (!self)
        co_return;
    m_issuingCode = false;
    const QString name = connector.value(u"name").toString();
    QCoro::Task<> showing = showActivationDialog(this, name, code);
    co_await std::move(showing);
    if (self)
        load();
}

QCoro::Task<> DeviceConnectorsScreen::askThenRun(
    QString target, ConfirmOptions question, std::function<QCoro::Task<>()> call, QString failure, QString success)
{
    if (m_changing.contains(target))
        co_return;
    QPointer<DeviceConnectorsScreen> self(this);
    // Marked before the question is asked, so pressing again while it is open does not ask twice.
    // While the page lives, the mark goes when the answer is no or the call is refused, and stays
    // until loaded() clears it after a success or an unknown outcome.
    m_changing.insert(target);
    QCoro::Task<bool> asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return;
    if (!confirmed) {
        m_changing.remove(target);
        co_return;
    }
    try {
        QCoro::Task<> running = call();
        co_await std::move(running);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // A known failure is told as such: the mark is taken off so the user can try again, and
        // the lists are not read again.
        if (!isOutcomeUnknown(error)) {
            m_changing.remove(target);
            AppNotice::error(this, failure);
            co_return;
        }
        // No answer came back: the change may be done, so it is told as unconfirmed and the page read again.
        AppNotice::warning(this, unconfirmedSaveText(error));
        load();
        co_return;
    }
    if (!self)
        co_return;
    // The mark stays on here: the record is still on screen until the reload and could be pressed
    // again.
    AppNotice::success(this, success);
    load();
}

QCoro::Task<> DeviceConnectorsScreen::revoke(QJsonObject connector)
{
    ConfirmOptions question;
    question.title = QStringLiteral("Desligar este conector?");
    question.message = QStringLiteral("\"") + connector.value(u"name").toString()
        + QString::fromUtf8("\" para de enviar documentos na hora. Para voltar, crie um conector novo e abra o "
                            "instalador de novo nesse computador, com o código dele.");
    question.confirmLabel = QStringLiteral("Desligar");
    // Copied into the lambda, which runs after this function has returned: askThenRun() first
    // waits for the user's answer.
    const QString id = idOf(connector);
    // The prefix keeps the two kinds of record apart in m_changing: a connector and a document
    // that both have the id 7 become "connector/7" and "import/7".
    return askThenRun(
        QStringLiteral("connector/") + id, question,
        [id] { return readProvider(integrationApiProvider).revokeDeviceConnector(id); },
        QString::fromUtf8("Não foi possível desligar o conector."), QStringLiteral("Conector desligado."));
}

QCoro::Task<> DeviceConnectorsScreen::discard(QJsonObject deviceImport)
{
    ConfirmOptions question;
    question.title = QStringLiteral("Descartar este documento?");
    question.message = QString::fromUtf8("Use quando ele não é de paciente nenhum (teste do aparelho, envio errado). "
                                         "O arquivo é apagado e não vai para prontuário algum.");
    question.confirmLabel = QStringLiteral("Descartar");
    const QString id = idOf(deviceImport);
    // Both notices are handed over and askThenRun() picks one by how the call ends; with an
    // unknown outcome it shows neither.
    return askThenRun(
        QStringLiteral("import/") + id, question,
        [id] { return readProvider(networkApiProvider).discardDeviceImport(id); },
        QString::fromUtf8("Não foi possível descartar o documento."), QStringLiteral("Documento descartado."));
}

QCoro::Task<> DeviceConnectorsScreen::link(QJsonObject deviceImport)
{
    QPointer<DeviceConnectorsScreen> self(this);
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<std::optional<QJsonObject>> asking = showAttachExamDialog(this, deviceImport, lost);
    const std::optional<QJsonObject> patient = co_await std::move(asking);
    // Left after a lost answer, the document may be attached: the inbox read again tells.
    if (self && !patient && *lost)
        load();
    if (!self || !patient)
        co_return;
    // A returned patient is taken as a finished attachment: nothing is sent from here, only the
    // notice and the reload follow.
    AppNotice::success(this,
        QString::fromUtf8("Anexado ao prontuário de ") + patient->value(u"full_name").toString() + QStringLiteral("."));
    load();
}

} // namespace oravela

#include "moc_device_connectors_screen.cpp"
