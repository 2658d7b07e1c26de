/*
 * Shows the partner network page: four tabs, a city filter, the request cards or clinic rows, and
 * the actions started from them. Control runs in a loop: a tab, filter or finished action calls
 * load(), the fetch fills m_state, loaded() copies the result into the members, and redraw()
 * rebuilds the page from those members. The catalogue is kept after the first successful load and
 * handed to later fetches, which then skip reading it. Actions in flight are tracked by request id
 * in m_running, apart from the loading state, so cards rebuilt meanwhile still show as busy.
 */
#include "features/sorvena/screens/sorvena_screen.h"

#include "core/api/network/network_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/sorvena/models/sorvena_failure_text.h"
#include "features/sorvena/models/sorvena_request_view.h"
#include "features/sorvena/widgets/sorvena_clinic_row.h"
#include "features/sorvena/widgets/sorvena_rating_dialog.h"
#include "features/sorvena/widgets/sorvena_request_card.h"
#include "features/sorvena/widgets/sorvena_request_dialog.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The key is both the value of m_box and the box name sent with the list call, so changing one
// means changing every comparison with it in this screen. The label is UTF-8 and must be read as
// such because of its accents.
struct SorvenaTab
{
    const char* key;
    const char* label;
};

constexpr SorvenaTab sorvenaTabs[] = {
    { "available", "Para atender" },
    { "sent", "Meus pedidos" },
    { "accepted", "Aceitos por mim" },
    { "network", "Clínicas da rede" },
};

// Reads the catalogue if none is passed in, then the list of the chosen box. The arguments are
// taken by value because the coroutine goes on after load() has returned, when the members may
// already have changed. If either call throws, the whole load fails and nothing of it is kept.
QCoro::Task<SorvenaPageData> fetchSorvenaPage(
    const NetworkApi* api, std::optional<QJsonObject> catalogue, QString box, bool myCity)
{
    SorvenaPageData data;
    if (catalogue) {
        data.catalogue = *catalogue;
    } else {
        QCoro::Task<QJsonObject> meta = api->getSorvenaMeta();
        auto awaitedCatalogue = co_await std::move(meta);
        data.catalogue = std::move(awaitedCatalogue);
    }
    // The clinics of this tab are part of the catalogue, so no request list is read.
    if (box == u"network")
        co_return data;
    std::optional<QString> city;
    // The filter applies to the "available" box alone. If the catalogue names no city, the list is
    // asked for without one even while the filter is on. This needs the catalogue, which is why it
    // is read first.
    if (box == u"available" && myCity)
        city = readOptionalText(data.catalogue, u"my_city");
    QCoro::Task<JsonList> list = api->listSorvenaRequests(box, city);
    auto awaitedRequests = co_await std::move(list);
    data.requests = std::move(awaitedRequests);
    co_return data;
}

QString sorvenaActionNotice(const QString& action)
{
    if (action == u"accept")
        return QStringLiteral("Pedido aceito. Está em \"Aceitos por mim\".");
    if (action == u"complete")
        return QStringLiteral("Marcado como feito.");
    // Every key other than "accept" and "complete" ends here, so a new action needs its own branch
    // above.
    return QStringLiteral("Pedido cancelado.");
}

} // namespace

SorvenaScreen::SorvenaScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sorvenaScreen"));
    // The widgets must exist before the first load, since load() ends in redraw(), which uses them
    // without null checks.
    build();
    load();
}

void SorvenaScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Sorvena"));
    header->setSubtitle(QStringLiteral("Encaminhe pacientes e peça material às clínicas parceiras do Oravela."));
    m_create
        = new AppCreateButton(QStringLiteral("Novo pedido"), AppIconKind::add, AppCreateButtonStyle::primary, true);
    m_create->setObjectName(QStringLiteral("sorvenaCreate"));
    connect(m_create, &AppCreateButton::clicked, this, &SorvenaScreen::create);
    header->setActions({ m_create });
    m_scaffold->setHeader(header);
    m_scaffold->setToolbar(buildToolbar());
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("sorvenaList"));
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(12);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_list);
    // The refresh task ends as soon as the load has started; it does not wait for the answer.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &SorvenaScreen::load);
}

QWidget* SorvenaScreen::buildToolbar()
{
    auto* toolbar = new QWidget;
    auto* column = new QVBoxLayout(toolbar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_tabs = new AppTabChipBar({}, toolbar);
    column->addWidget(m_tabs);
    m_blocked = makeWrappedLabel(QString(), toolbar);
    m_blocked->setObjectName(QStringLiteral("sorvenaBlocked"));
    m_blocked->setContentsMargins(12, 10, 12, 10);
    m_blocked->setStyleSheet(QStringLiteral("QLabel#sorvenaBlocked { background: %1; color: %2; border-radius: 8px; }")
                                 .arg(appColors().danger.lighter(185).name(), appColors().danger.darker(130).name()));
    column->addWidget(m_blocked);
    m_cityChip = new AppTabChip(QString(), false, std::nullopt, toolbar);
    m_cityChip->setObjectName(QStringLiteral("sorvenaCityChip"));
    m_cityChip->setShowsCheck(true);
    // The chip only flips the member through setMyCity; its selected look is set from m_myCity by
    // the redraw that follows.
    connect(m_cityChip, &AppTabChip::clicked, this, [this] { setMyCity(!m_myCity); });
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(m_cityChip);
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    return toolbar;
}

QString SorvenaScreen::myCity() const
{
    return m_catalogue ? readOptionalText(*m_catalogue, u"my_city").value_or(QString()) : QString();
}

void SorvenaScreen::load()
{
    m_errorText.clear();
    const RequestOwnerGuard owner(this);
    // The fetch gets copies of the current catalogue, box and filter. Until a load has succeeded
    // m_catalogue is empty, so a retry after a failed first load reads the catalogue again.
    loadInto(this, m_state, fetchSorvenaPage(&readProvider(networkApiProvider), m_catalogue, m_box, m_myCity),
        [this](std::exception_ptr error) { loaded(error); });
    // Redrawn at once, without waiting for the answer, so the new tab, the chip and the cleared
    // error show while the fetch runs.
    redraw();
}

// On failure the catalogue and requests already held stay as they were and only the error text is
// set; redraw() then puts the error state ahead of them. On success both are replaced together.
void SorvenaScreen::loaded(std::exception_ptr error)
{
    if (error) {
        m_errorText = sorvenaLoadFailureText(error);
    } else {
        m_catalogue = m_state.value()->catalogue;
        m_requests = m_state.value()->requests;
    }
    redraw();
}

void SorvenaScreen::select(const QString& box)
{
    if (box == m_box)
        return;
    m_box = box;
    // Cleared before the load so that the old tab's cards do not stand under the new tab while its
    // list is on the way. Choosing the current tab returns early above and reloads nothing.
    m_requests.clear();
    load();
}

// Unlike select(), this keeps the present cards until the new list arrives. The choice survives a
// change of tab but affects only "available".
void SorvenaScreen::setMyCity(bool myCity)
{
    if (myCity == m_myCity)
        return;
    m_myCity = myCity;
    load();
}

QString SorvenaScreen::emptyMessage() const
{
    if (m_box == u"sent")
        return QStringLiteral("Encaminhe um paciente para outra cidade ou peça um material emprestado.");
    if (m_box == u"accepted")
        return QStringLiteral("Os pedidos que você aceitar aparecem aqui.");
    if (m_box == u"network")
        return QStringLiteral("Ainda não há outras clínicas na rede.");
    // What remains is the "available" box. With the filter on, the message names the city, or says
    // "sua cidade" when the catalogue has none.
    if (!m_myCity)
        return QStringLiteral("Nenhum pedido aberto na rede agora.");
    const QString city = myCity();
    return QStringLiteral("Nenhum pedido aberto em ") + (city.isEmpty() ? QStringLiteral("sua cidade") : city)
        + QStringLiteral(" agora.");
}

// Brings every part of the page in line with the members. The status is chosen in order: loading
// only while no catalogue is held, then an error, then empty or data. A later reload therefore
// keeps the page's content instead of the loading state.
void SorvenaScreen::redraw()
{
    m_create->setEnabled(m_catalogue.has_value());
    redrawToolbar();
    rebuildEmptyState();
    redrawList();
    // The clinics tab is judged by the catalogue, because m_requests stays empty there.
    const bool empty = m_box == u"network" ? !m_catalogue || m_catalogue->value(u"clinics").toArray().isEmpty()
                                           : m_requests.isEmpty();
    if (m_state.isLoading() && !m_catalogue) {
        m_scaffold->setStatus(PageStatus::loading);
    } else if (!m_errorText.isEmpty()) {
        m_scaffold->setErrorMessage(m_errorText);
        m_scaffold->setStatus(PageStatus::error);
    } else {
        m_scaffold->setStatus(empty ? PageStatus::empty : PageStatus::data);
    }
}

void SorvenaScreen::redrawToolbar()
{
    QList<AppTabChipItem> items;
    for (const SorvenaTab& tab : sorvenaTabs) {
        const QString key = QString::fromLatin1(tab.key);
        // The key is captured by value, since the handler outlives this loop.
        items.append({ QString::fromUtf8(tab.label), key == m_box, [this, key] { select(key); } });
    }
    m_tabs->setItems(items);
    const std::optional<QString> blocked
        = m_catalogue ? readOptionalText(*m_catalogue, u"blocked_reason") : std::nullopt;
    m_blocked->setText(blocked.value_or(QString()));
    // The banner is visible only when the catalogue gives a reason; create() checks the same field
    // before it opens the dialog.
    m_blocked->setVisible(blocked.has_value());
    const std::optional<QString> city = m_catalogue ? readOptionalText(*m_catalogue, u"my_city") : std::nullopt;
    m_cityChip->setVisible(m_box == u"available" && city.has_value());
    m_cityChip->setText(QStringLiteral("Só em ") + city.value_or(QString()));
    m_cityChip->setSelected(m_myCity);
}

void SorvenaScreen::rebuildEmptyState()
{
    // Everything the empty state depends on goes into one key, so it is rebuilt only when
    // something in it changes. On the "sent" tab the key begins "sent-" before the catalogue
    // arrives and "sent+" afterwards, which is what brings in the create button at that moment.
    const QString key = m_box + (m_catalogue ? u"+" : u"-") + emptyMessage();
    if (key == m_shownEmptyFor)
        return;
    m_shownEmptyFor = key;
    auto* empty = new EmptyState(QStringLiteral("Nada por aqui"), emptyMessage());
    empty->setIconName(QStringLiteral("hub"));
    if (m_box == u"sent" && m_catalogue) {
        auto* create = new AppCreateButton(QStringLiteral("Novo pedido"), AppIconKind::add);
        connect(create, &AppCreateButton::clicked, this, &SorvenaScreen::create);
        empty->setAction(create);
    }
    m_scaffold->setEmptyState(empty);
}

void SorvenaScreen::redrawList()
{
    // takeAt hands over the layout item but not its widget, so both are deleted; the closing
    // stretch has no widget, and deleting null does nothing. The cards go at once, not later, so a
    // redraw run directly inside a card's own signal would destroy the sender while it is still
    // working.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_box == u"network") {
        for (const QJsonValue& clinic : m_catalogue.value_or(QJsonObject()).value(u"clinics").toArray())
            m_listColumn->addWidget(new SorvenaClinicRow(clinic.toObject(), m_list));
    } else {
        for (const QJsonObject& request : m_requests) {
            // The busy state comes from m_running, so a card rebuilt while its action is under way
            // starts out busy.
            auto* card = new SorvenaRequestCard(request, m_running.contains(sorvenaRequestId(request)), m_list);
            // Each handler holds its own copy of the request and does not depend on m_requests,
            // which a load replaces.
            connect(card, &SorvenaRequestCard::actionRequested, this,
                [this, request](const QString& action) { act(request, action); });
            connect(card, &SorvenaRequestCard::openPatientRequested, this,
                [](const QString& patientId) { readProvider(appRouterProvider).push(patientRecordPath(patientId)); });
            connect(card, &SorvenaRequestCard::openExamRequested, this,
                [this, request](const QString& attachmentId) { openExam(request, attachmentId); });
            m_listColumn->addWidget(card);
        }
    }
    m_listColumn->addStretch(1);
}

PageStatus SorvenaScreen::pageStatus() const { return m_scaffold->status(); }

QList<SorvenaRequestCard*> SorvenaScreen::cards() const
{
    return m_list->findChildren<SorvenaRequestCard*>(QString(), Qt::FindDirectChildrenOnly);
}

void SorvenaScreen::redrawBusy()
{
    // The cards stay: an action starts from a card's own button.
    for (SorvenaRequestCard* card : m_list->findChildren<SorvenaRequestCard*>())
        card->setBusy(m_running.contains(sorvenaRequestId(card->request())));
}

// Sorts a card's action by what must come first: a rating opens its dialog, accepting asks for
// confirmation, and any other key, such as "complete" or "cancel", runs at once.
void SorvenaScreen::act(const QJsonObject& request, const QString& action)
{
    if (action == u"rate") {
        rate(request);
        return;
    }
    if (action != u"accept") {
        runAction(request, action);
        return;
    }
    const ConfirmOptions question { QStringLiteral("Aceitar o pedido?"), sorvenaAcceptMessage(request),
        QStringLiteral("Aceitar"), QStringLiteral("Voltar") };
    // The request is copied into the handler because the card that sent it may be gone by the time
    // the question is answered.
    whileAlive(this, confirmAction(this, question), [this, request](bool yes) {
        if (yes)
            runAction(request, QStringLiteral("accept"));
    });
}

// Marks the request as running, sends the action and reloads whether it succeeds or fails. Since
// m_running is a set of ids, actions on different requests can run side by side, each clearing
// only its own.
void SorvenaScreen::runAction(const QJsonObject& request, const QString& action)
{
    const QString id = sorvenaRequestId(request);
    m_running.insert(id);
    redrawBusy();
    // Must run before the reload in both outcomes: load() redraws at once and builds cards from
    // m_running, so an id still in the set would make them busy.
    const auto finish = [this, id] {
        m_running.remove(id);
        redrawBusy();
    };
    whileAlive(
        this, readProvider(networkApiProvider).sorvenaAction(id, action),
        [this, action, finish](QJsonObject) {
            AppNotice::info(this, sorvenaActionNotice(action));
            finish();
            // An accepted request moves to another tab, so the screen follows it there; the other
            // actions read the current tab again.
            if (action == u"accept")
                select(QStringLiteral("accepted"));
            else
                load();
        },
        [this, finish](std::exception_ptr error) {
            // A lost answer may have done the action: not told as failed (the reload shows where it stands).
            AppNotice::error(this, writeFailureText(error, QStringLiteral("Não foi possível concluir.")));
            finish();
            load();
        });
}

void SorvenaScreen::rate(const QJsonObject& request)
{
    whileAlive(this, showSorvenaRatingDialog(this, request), [this](FormDialogEnd end) {
        if (end == FormDialogEnd::left)
            return;
        // A rating whose answer was lost may be stored: the list shows whether it is.
        if (end == FormDialogEnd::saved)
            AppNotice::info(this, QStringLiteral("Avaliação enviada."));
        load();
    });
}

// The exam's address is asked for on each click and opened when it arrives; none is stored in the
// screen.
void SorvenaScreen::openExam(const QJsonObject& request, const QString& attachmentId)
{
    whileAlive(
        this, readProvider(networkApiProvider).getSorvenaAttachmentUrl(sorvenaRequestId(request), attachmentId),
        [this](QString url) { openLinkOrNotice(this, url, QStringLiteral("Não foi possível abrir o exame.")); },
        [this](std::exception_ptr error) {
            AppNotice::error(this, messageFromError(error, QStringLiteral("Não foi possível abrir o exame.")));
        });
}

void SorvenaScreen::create()
{
    // Needed besides the disabled header button, because the dialog is built from the catalogue
    // dereferenced below.
    if (!m_catalogue)
        return;
    if (const std::optional<QString> blocked = readOptionalText(*m_catalogue, u"blocked_reason")) {
        AppNotice::error(this, *blocked);
        return;
    }
    whileAlive(this, showSorvenaRequestDialog(this, *m_catalogue), [this](FormDialogEnd end) {
        if (end == FormDialogEnd::left)
            return;
        // A request whose answer was lost may be in the network: "Meus pedidos" read again shows it, and a new
        // one is not made twice unseen.
        if (end == FormDialogEnd::saved)
            AppNotice::info(this, QStringLiteral("Pedido enviado para a rede."));
        // select() ignores the tab already shown, so on "sent" the list must be reloaded directly.
        if (m_box == u"sent")
            load();
        else
            select(QStringLiteral("sent"));
    });
}

} // namespace oravela

#include "moc_sorvena_screen.cpp"
