/*
 * Loads the NPS surveys, shows them as cards and runs the actions offered on them. A load passes
 * through m_load, and redraw() turns its state into the page's status, header, empty state and
 * cards. The header's actions and the empty state are built anew on a redraw and when the
 * signed-in user changes, because the buttons they hold depend on permissions and on the load.
 * Menu entries keep their own copy of the survey or its id, so they still work after the list has
 * been replaced. After an edit or a deletion the list is loaded again instead of being patched in
 * place.
 */
#include "features/marketing/screens/nps_surveys_screen.h"

#include "core/api/error_texts.h"
#include "core/api/marketing/marketing_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/marketing/marketing_tab_chips.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/models/nps_survey_rules.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/nps_link_dialog.h"
#include "features/marketing/widgets/nps_patient_link.h"
#include "features/marketing/widgets/nps_survey_dialog.h"

#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An id that cannot be read becomes an empty string, so the callers work with a plain QString.
QString npsSurveyId(const QJsonObject& survey) { return jsonIdAsString(survey.value(u"id")).value_or(QString()); }

} // namespace

// Joins the status label, the public path and the answer count, in that order. A slug "recepcao"
// gives "Link: /nps/recepcao" as the middle part; a count that cannot be read is taken as 0.
QString npsSurveySubtitle(const QJsonObject& survey)
{
    const QString count = countedText(
        readCount(survey, u"response_count").value_or(0), QStringLiteral("resposta"), QStringLiteral("respostas"));
    return QStringList { npsSurveyStatusLabel(readText(survey, u"status")),
        QStringLiteral("Link: /nps/") + readText(survey, u"public_slug"), count }
        .join(QStringLiteral(" · "));
}

// The order matters here: rebuildHeader() casts the scaffold's header and redraw() fills m_cards,
// so both have to be in place before the rebuilds and load() at the end.
NpsSurveysScreen::NpsSurveysScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("npsSurveysScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("npsSurveysScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("NPS"));
    header->setSubtitle(QStringLiteral("Pesquisas de satisfação respondidas pelos pacientes"));
    header->setAbove(makeMarketingTabChipBar(QStringLiteral("nps")));
    m_scaffold->setHeader(header);
    MarketingCardContent content;
    content.leadingIcon = [] { return QStringLiteral("sentiment_satisfied"); };
    content.title = [](const QJsonObject& survey) { return readText(survey, u"name"); };
    content.subtitle = npsSurveySubtitle;
    // Each card has a menu, whoever is signed in; fillMenu() decides by permission what goes into
    // it.
    content.menu = [](const QJsonObject&) { return true; };
    m_cards = new MarketingRecordCards(content);
    m_cards->setObjectName(QStringLiteral("npsSurveyCards"));
    m_cards->setActivatable(true);
    placeMarketingCards(m_scaffold, m_cards, [this] { load(); });
    connect(m_cards, &MarketingRecordCards::activated, this,
        [this](const QJsonObject& survey) { openResults(npsSurveyId(survey)); });
    connect(m_cards, &MarketingRecordCards::menuRequested, this, [this](const QJsonObject& survey, QPoint at) {
        // popup() returns at once, so the menu has to outlive this handler: it lives on the heap
        // and deletes itself when it closes.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fillMenu(*menu, survey);
        menu->popup(at);
    });
    // A changed user may gain or lose "marketing.write", which decides whether the create buttons
    // exist. The card menus need no refresh, since they check the permissions when they are
    // opened.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        rebuildHeader();
        rebuildEmptyState();
    });
    rebuildHeader();
    rebuildEmptyState();
    load();
}

NpsSurveysScreen::~NpsSurveysScreen() = default;

bool NpsSurveysScreen::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("marketing.write"));
}

bool NpsSurveysScreen::canDelete() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("marketing"), QStringLiteral("delete"));
}

// Starts a load and draws twice: once now for the waiting state, and once when the answer is in.
// The answer carries the ticket of its own begin(), and the page is redrawn only if m_load accepts
// it, so an answer that m_load turns down leaves the page as it is.
void NpsSurveysScreen::load()
{
    const RequestOwnerGuard owner(this);
    const auto ticket = m_load.begin();
    whileAlive(
        this, readProvider(marketingApiProvider).getNpsSurveys(),
        [this, ticket](JsonList surveys) {
            if (m_load.succeed(ticket, std::move(surveys)))
                redraw();
        },
        [this, ticket](std::exception_ptr) {
            if (m_load.fail(ticket, QStringLiteral("Não foi possível carregar as pesquisas.")))
                redraw();
        });
    redraw();
}

void NpsSurveysScreen::redraw()
{
    // Before a first successful load there is no value, and the page is drawn as for an empty
    // list.
    const JsonList surveys = m_load.value().value_or(JsonList());
    rebuildHeader();
    rebuildEmptyState();
    // A failed reload shows the error in place of the list it could not renew.
    if (m_load.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(m_load.error());
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    // The status needs both the load and the emptiness of the list, since a finished load without
    // surveys shows the empty state instead of the cards.
    m_scaffold->setStatus(pageStatusOf(m_load, surveys.isEmpty()));
    m_cards->setRecords(surveys);
}

// Gives a new button on each call, as the header and the empty state each need their own. A button
// made while the dialog is open starts disabled, and its place in m_createButtons lets setSaving()
// enable it later.
AppCreateButton* NpsSurveysScreen::makeCreateButton()
{
    auto* create = new AppCreateButton(QStringLiteral("Nova pesquisa"), AppIconKind::add);
    create->setObjectName(QStringLiteral("npsSurveyCreate"));
    create->setEnabled(!m_saving);
    connect(create, &AppCreateButton::clicked, this, [this] { openSurveyDialog(std::nullopt); });
    // Rebuilding replaces earlier buttons, whose QPointers turn null once they are destroyed.
    // Dropping those here keeps the list from growing with each redraw.
    m_createButtons.removeAll(nullptr);
    m_createButtons.append(create);
    return create;
}

void NpsSurveysScreen::rebuildHeader()
{
    // Counts the surveys m_load holds at the moment, or 0 while it holds none.
    const int count = m_load.value() ? int(m_load.value()->size()) : 0;
    QList<QWidget*> actions { new CountBadge(
        count, QStringLiteral("pesquisa"), QStringLiteral("pesquisas"), BadgeTone::sage) };
    if (canWrite())
        actions.append(makeCreateButton());
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("npsSurveysRefresh"));
    m_refresh->setEnabled(!m_load.isLoading());
    connect(m_refresh, &AppIconButton::clicked, this, &NpsSurveysScreen::load);
    actions.append(m_refresh);
    // The cast is not checked at run time: it relies on the constructor having given the scaffold
    // a PageHeader.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

// Runs on each redraw, even with surveys in the list, so that the create button inside follows the
// current permission and saving state.
void NpsSurveysScreen::rebuildEmptyState()
{
    auto* empty = new EmptyState(QStringLiteral("Nenhuma pesquisa NPS"),
        QStringLiteral("Crie uma pesquisa e compartilhe por link, QR fixo na clínica ou kiosk na recepção."));
    empty->setObjectName(QStringLiteral("npsSurveysEmpty"));
    empty->setIconName(QStringLiteral("sentiment_satisfied"));
    if (canWrite())
        empty->setAction(makeCreateButton());
    m_scaffold->setEmptyState(empty);
}

// The flag covers buttons made from now on, the loop those that already exist. Both are needed
// because a reload can rebuild the header while the dialog is open.
void NpsSurveysScreen::setSaving(bool saving)
{
    m_saving = saving;
    for (const QPointer<AppCreateButton>& create : std::as_const(m_createButtons)) {
        if (create)
            create->setEnabled(!saving);
    }
}

// The actions run after this method has returned, so they capture the id or the survey by value.
// Without write or delete permission three entries remain; with both there are five.
void NpsSurveysScreen::fillMenu(QMenu& menu, const QJsonObject& survey)
{
    const QString id = npsSurveyId(survey);
    menu.addAction(QStringLiteral("Resultados"), this, [this, id] { openResults(id); });
    menu.addAction(QStringLiteral("Link / QR / Kiosk"), this, [this, survey] { showLink(survey, std::nullopt); });
    menu.addAction(QStringLiteral("Enviar para paciente"), this, [this, survey] { sendToPatient(survey); });
    if (canWrite())
        menu.addAction(QStringLiteral("Editar"), this, [this, survey] { editSurvey(survey); });
    if (canDelete())
        menu.addAction(QStringLiteral("Excluir"), this, [this, id] { deleteSurvey(id); });
}

void NpsSurveysScreen::openResults(const QString& id)
{
    // Encoding keeps the id a single segment of the path, whatever characters it holds.
    readProvider(appRouterProvider).go(QStringLiteral("/marketing/nps/") + encodePathSegment(id));
}

void NpsSurveysScreen::showLink(const QJsonObject& survey, const std::optional<QString>& patientId)
{
    // An empty patient id counts as none: "" asks for the survey's general link, while "42" asks
    // for the link of that patient.
    const std::optional<QString> patient = patientId && !patientId->isEmpty() ? patientId : std::nullopt;
    // Two waits in a row, first for the link and then for the dialog that shows it. Nothing
    // follows when the dialog closes, hence the empty handler.
    whileAlive(
        this, readProvider(marketingApiProvider).getNpsLink(npsSurveyId(survey), patient),
        [this](const QJsonObject& link) { whileAlive(this, showNpsLinkDialog(this, link), [] {}); },
        [this](std::exception_ptr error) {
            // The service refuses a link to a survey that is not published yet.
            if (failureStatus(error) == 422) {
                AppNotice::show(this, QStringLiteral("Publique a pesquisa antes de gerar o link."));
                return;
            }
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao gerar link"), error));
        });
}

// Closing the patient question without a choice gives no id, and then no link is requested.
void NpsSurveysScreen::sendToPatient(const QJsonObject& survey)
{
    whileAlive(this, askNpsPatient(this), [this, survey](std::optional<QString> patientId) {
        if (patientId)
            showLink(survey, patientId);
    });
}

// Fetches the survey again instead of editing the card's record, so the dialog starts from what
// the service holds now.
void NpsSurveysScreen::editSurvey(const QJsonObject& survey)
{
    const QString id = npsSurveyId(survey);
    whileAlive(
        this, readProvider(marketingApiProvider).getNpsSurvey(id),
        [this, id](const QJsonObject& reply) {
            // The record is looked up under "survey" and against the id that was asked for.
            // Without a usable one the dialog stays closed, because opening it with nullopt would
            // create a new survey instead of editing this one.
            std::optional<QJsonObject> existing = marketingReplyRecord(reply, u"survey", id);
            if (!existing) {
                AppNotice::show(this, QStringLiteral("Erro ao abrir pesquisa: ") + ErrorTexts::unreadableAnswer);
                return;
            }
            openSurveyDialog(std::move(existing));
        },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir pesquisa"), error));
        });
}

void NpsSurveysScreen::deleteSurvey(const QString& id)
{
    const ConfirmOptions question { QStringLiteral("Excluir pesquisa"),
        QStringLiteral("Deseja excluir esta pesquisa? As respostas registradas também serão removidas."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The id goes in with m_deleting, so a running deletion is tracked per survey and not for the
    // whole screen.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(marketingApiProvider).deleteNpsSurvey(id); }, [this] { load(); },
            [this](std::exception_ptr error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { load(); } });
}

// Creates a survey when given nullopt and edits the given record otherwise. The dialog has three
// outcomes: no value leaves the list alone, false reloads it without a notice, and true reloads it
// and says whether the survey was created or updated.
void NpsSurveysScreen::openSurveyDialog(std::optional<QJsonObject> existing)
{
    // m_saving stays true for as long as the dialog is open, not just during a request, so a
    // second dialog cannot open over the first.
    if (m_saving)
        return;
    // Noted now because the notice is chosen after the record has been moved into the dialog.
    const bool editing = existing.has_value();
    setSaving(true);
    whileAlive(this, showNpsSurveyDialog(this, std::move(existing)), [this, editing](std::optional<bool> saved) {
        setSaving(false);
        if (!saved)
            return;
        // Left after a lost answer: the survey may be stored, so the list shows what the service holds.
        load();
        if (*saved)
            AppNotice::show(this, editing ? QStringLiteral("Pesquisa atualizada") : QStringLiteral("Pesquisa criada"));
    });
}

} // namespace oravela

#include "moc_nps_surveys_screen.cpp"
