/*
 * Shows the wristband templates as cards and keeps the page in step with one load state. load()
 * fills m_state, and redraw() derives the header actions, the empty card, the list and the enabled
 * buttons from it; changes of role and of the busy flag go through redraw() too. Creating, setting
 * the default and deleting are turned away while the busy flag is up, and a write that succeeds is
 * followed by a reload, directly or once the editor closes.
 */
#include "features/settings/widgets/wristband_settings_tab.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/models/wristband_templates.h"
#include "features/settings/widgets/wristband_empty_card.h"
#include "features/settings/widgets/wristband_template_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString wristbandIntro = QStringLiteral(
    "Etiqueta de identificação do paciente para impressoras térmicas (Zebra, Gainscha…): logo, dados do paciente "
    "(nome, mãe, nascimento, alergias) e QR. Desenhe no editor visual e ajuste o tamanho da etiqueta. Imprima na "
    "chegada do paciente pela agenda, ficha ou lista de pacientes. Pode ter mais de um modelo (ex.: pulseira e "
    "etiqueta de pasta de exame): na hora de imprimir você escolhe qual.");

// The choice of wristband templates is made here, after the call: the list kept in m_state, and so
// the count and the empty card, concern only what wristbandTemplatesOf() lets through.
QCoro::Task<JsonList> fetchWristbandTemplates(const PrintSettingsApi* api)
{
    const JsonList all = co_await api->getPrintTemplates();
    co_return wristbandTemplatesOf(all);
}

// The id is taken by value so that the coroutine's frame owns it; a reference could dangle once
// the caller's temporary is gone. The body names is_default alone, so no other field is sent.
QCoro::Task<> makeWristbandDefault(const PrintSettingsApi* api, QString id)
{
    QJsonObject changes;
    changes.insert(QStringLiteral("is_default"), true);
    co_await api->updatePrintTemplate(id, changes);
}

// A missing or unusable id becomes an empty string, which openEditor() ignores.
QString wristbandIdOf(const QJsonObject& printTemplate)
{
    return jsonIdAsString(printTemplate.value(u"id")).value_or(QString());
}

} // namespace

// The order matters: load() comes last because it redraws at once, and redraw() uses the scaffold,
// its header, the cards and the empty card without null checks.
WristbandSettingsTab::WristbandSettingsTab(PrintTemplateEditorOpener editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("wristbandSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("wristbandScaffold"));
    m_scaffold->setPadding(QMargins());
    layout->addWidget(m_scaffold);
    // rebuildActions() casts the scaffold's header to PageHeader without checking, so the header
    // set here must stay of that type.
    m_scaffold->setHeader(new PageHeader(QStringLiteral("Pulseiras e etiquetas")));
    auto* intro = new QLabel(wristbandIntro);
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("muted"));
    m_scaffold->setToolbar(intro);
    // The cards take their own height at the top of the page; the page scrolls.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // cardContent() is read once, here, so whether the cards offer editing is settled by the
    // editor given to the constructor. m_editor is therefore initialised before this body runs.
    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("wristbandCards"));
    m_cards->setFitsContent(true);
    m_cards->setShowPill(false);
    connect(m_cards, &DataCardList::cardActivated, this, [this](const QJsonObject& printTemplate) {
        if (m_editor && isAdmin())
            openEditor(wristbandIdOf(printTemplate));
    });
    // The keys are the ones cardContent() gives its actions; an action added there does nothing
    // until it has a branch here.
    connect(
        m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& printTemplate, const QString& key) {
            if (key == u"edit")
                openEditor(wristbandIdOf(printTemplate));
            else if (key == u"set_default")
                setDefault(printTemplate);
            else if (key == u"delete")
                deleteTemplate(printTemplate);
        });
    // Without templates the list is one card saying so, in the cards' place.
    m_emptyCard = new WristbandEmptyCard(body);
    m_emptyCard->hide();
    column->addWidget(m_emptyCard);
    column->addWidget(m_cards);
    column->addStretch(1);
    m_scaffold->setContent(body);
    // The load is started but not awaited, so this task ends without waiting for the new list,
    // which reaches the page through loaded().
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &WristbandSettingsTab::load);
    // A change of user or role needs no new request: redraw() asks isAdmin() again and adds or
    // removes the create buttons and card actions.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WristbandSettingsTab::redraw);
    load();
}

WristbandSettingsTab::~WristbandSettingsTab() = default;

bool WristbandSettingsTab::isAdmin() const { return isAdminRole(readProvider(authProvider).user()); }

RecordCardContent WristbandSettingsTab::cardContent() const
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& printTemplate, int) {
        return wristbandIsDefault(printTemplate) ? currentAccent().primary : appColors().inkMuted;
    };
    content.icon = [](const QJsonObject& printTemplate) {
        return wristbandIsDefault(printTemplate) ? QStringLiteral("star") : QStringLiteral("badge");
    };
    content.title = [](const QJsonObject& printTemplate) { return wristbandShownName(printTemplate); };
    content.subtitle = [](const QJsonObject& printTemplate) {
        return wristbandIsDefault(printTemplate) ? QStringLiteral("Padrão") : QString();
    };
    if (m_editor)
        content.actions.append({ QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") });
    // The predicate is the same test setDefault() makes before it writes: a template that is
    // already the default has nothing to change.
    content.actions.append(
        { QStringLiteral("set_default"), QStringLiteral("bookmark_add"), QStringLiteral("Definir como padrão"), false,
            [](const QJsonObject& printTemplate) { return !wristbandIsDefault(printTemplate); } });
    content.actions.append({ QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true });
    // The card's choices sit in one menu; its mark is drawn in its colour (the star in the primary one).
    content.actionsInMenu = true;
    content.tintedCircle = true;
    return content;
}

void WristbandSettingsTab::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, fetchWristbandTemplates(&readProvider(printSettingsApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
    // Drawn now so that the page reflects the request just started; loaded() draws again when it
    // ends.
    redraw();
}

void WristbandSettingsTab::loaded(std::exception_ptr error)
{
    // A null error means success. The redraw below runs in both cases, since the page has to show
    // the outcome either way.
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar pulseiras"), error));
    redraw();
}

void WristbandSettingsTab::redraw()
{
    const bool admin = isAdmin();
    const JsonList list = m_state.value().value_or(JsonList());
    // The actions are rebuilt only when the role or the count differs from what is shown. The
    // starting values, no role and -1, match no real state, so the first call rebuilds. Going from
    // 2 templates to 3 rebuilds for the badge; a busy change alone does not, so the button whose
    // click is being handled is not replaced under it.
    if (m_shownAdmin != admin || m_shownCount != list.size()) {
        m_shownAdmin = admin;
        m_shownCount = list.size();
        rebuildActions(admin, list.size());
    }
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar pulseiras: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, false));
    // An empty list counts as "none" only once there is a value. Before the first answer, `list`
    // is empty too, but hasValue() is false and the empty card stays hidden.
    const bool none = m_state.hasValue() && list.isEmpty();
    m_emptyCard->setVisible(none);
    m_cards->setVisible(!none);
    m_cards->setShowActions(admin);
    m_cards->setActivatable(admin && m_editor);
    m_cards->setRecords(list);
    // This has to follow rebuildActions(), whose new buttons know nothing of the busy flag.
    for (QWidget* create : std::as_const(m_createButtons))
        create->setEnabled(!m_busy);
}

void WristbandSettingsTab::rebuildActions(bool admin, qsizetype count)
{
    // The old pointers are dropped first: setAction() below deletes the empty card's earlier
    // button, and redraw() would otherwise touch a destroyed widget.
    m_createButtons.clear();
    QList<QWidget*> actions;
    const auto createButton = [this](const QString& label) {
        auto* create = new AppCreateButton(label, AppIconKind::add);
        connect(create, &AppCreateButton::clicked, this, &WristbandSettingsTab::createAndEdit);
        m_createButtons.append(create);
        return create;
    };
    if (admin) {
        QWidget* create = createButton(QStringLiteral("Novo modelo"));
        create->setObjectName(QStringLiteral("wristbandNewButton"));
        actions.append(create);
    }
    if (count > 0)
        actions.append(new AppBadge(QString::number(count), BadgeTone::neutral));
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
    // The empty card gets a button of its own, besides the one in the header, even while it is
    // hidden; for other users null removes it.
    m_emptyCard->setAction(admin ? createButton(QStringLiteral("Criar")) : nullptr);
}

void WristbandSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void WristbandSettingsTab::createAndEdit()
{
    if (m_busy || !isAdmin())
        return;
    const bool first = m_state.value().value_or(JsonList()).isEmpty();
    // The flag stays up for as long as the dialog is open, not just during its request, so no
    // second dialog or other write starts meanwhile.
    setBusy(true);
    whileAlive(
        this, showWristbandTemplateDialog(this, first, bool(m_editor)), [this](std::optional<QJsonObject> reply) {
            setBusy(false);
            // Nothing means a plain cancel, so the list is still right. A reply with an id under
            // "template" opens the editor, which reloads on return. An empty reply, left by a
            // failed or unanswered creation, has no id and falls to load(), which shows the
            // template if the service did keep it.
            if (!reply)
                return;
            const std::optional<QString> id = jsonIdAsString(readMap(*reply, u"template").value(u"id"));
            if (id && m_editor)
                openEditor(*id);
            else
                load();
        });
}

void WristbandSettingsTab::openEditor(const QString& templateId)
{
    if (!m_editor || templateId.isEmpty())
        return;
    // The template may have changed in the editor, so the list is read again when its task ends.
    // The busy flag is not raised meanwhile.
    whileAlive(this, m_editor(templateId), [this] { load(); });
}

void WristbandSettingsTab::runWrite(QCoro::Task<> write, const QString& context)
{
    setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, std::move(write),
        [this] {
            setBusy(false);
            // The flag is lowered before the list is fetched, so the create buttons are usable
            // again during the reload.
            load();
        },
        [this, context](std::exception_ptr error) {
            // After a failure the list stays as shown, without a reload. `context` is captured as
            // a copy, because the caller's string may be gone by the time the write ends.
            setBusy(false);
            AppNotice::show(this, errorNotice(context, error));
        });
}

void WristbandSettingsTab::setDefault(const QJsonObject& printTemplate)
{
    // These checks must come before makeWristbandDefault() is called, because a QCoro task starts
    // running at the call itself.
    if (m_busy || !isAdmin() || wristbandIsDefault(printTemplate))
        return;
    runWrite(makeWristbandDefault(&readProvider(printSettingsApiProvider), wristbandIdOf(printTemplate)),
        QStringLiteral("Erro ao definir padrão"));
}

void WristbandSettingsTab::deleteTemplate(const QJsonObject& printTemplate)
{
    if (m_busy || !isAdmin())
        return;
    const std::optional<QString> name = readOptionalText(printTemplate, u"name");
    ConfirmOptions question { QStringLiteral("Excluir pulseira"),
        name ? QStringLiteral("Excluir \"%1\"?").arg(*name) : QStringLiteral("Excluir este modelo sem nome?"),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The id is copied out now, since the reference to the template may no longer be valid when
    // the user answers.
    const QString id = wristbandIdOf(printTemplate);
    whileAlive(this, confirmAction(this, question), [this, id](bool confirmed) {
        // The question does not hold the busy flag, so another write may have begun while it was
        // open; the flag is tested a second time.
        if (!confirmed || m_busy)
            return;
        runWrite(readProvider(printSettingsApiProvider).deletePrintTemplate(id), QStringLiteral("Erro ao excluir"));
    });
}

} // namespace oravela

#include "moc_wristband_settings_tab.cpp"
