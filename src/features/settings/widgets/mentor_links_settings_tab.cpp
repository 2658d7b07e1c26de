/*
 * Lists the clinic's mentorship links as rows in one card and runs the actions their buttons
 * start. load() fills m_state, then loaded() rebuilds the rows and redraw() brings the header, the
 * owner note, the page status and the buttons in line with it. An action takes m_busy, opens a
 * dialog that does the write, and ends in endAction(), which releases m_busy and reloads the list
 * when a write was taken or may have been. Showing the deliverables is a plain read and follows a
 * shorter path. Buttons that must follow m_busy are registered in m_buttons, so a new one has to
 * be added there too.
 */
#include "features/settings/widgets/mentor_links_settings_tab.h"

#include "core/api/academy/academy_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/models/mentor_link_rules.h"
#include "features/settings/widgets/mentor_link_dialogs.h"
#include "features/settings/widgets/settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gives an empty string when jsonIdAsString finds no id, so callers pass the result on without a
// check of their own.
QString mentorLinkIdOf(const QJsonObject& link) { return jsonIdAsString(link.value(u"id")).value_or(QString()); }

// Fits the refusal to MentorLinkAction::send, which must give a QJsonObject: the empty object
// stands for "done", and an exception from the call passes through to whoever awaits. `id` is
// taken by value because the coroutine's frame must own it across the wait.
QCoro::Task<QJsonObject> rejectMentorInvite(const AcademyApi* api, QString id)
{
    co_await api->rejectMentorLink(id);
    co_return QJsonObject();
}

} // namespace

MentorLinksSettingsTab::MentorLinksSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mentorLinksSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("mentorLinksScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Vínculos"));
    header->setSubtitle(QStringLiteral("Vincule sua conta a mentorias e parceiros do sistema."));
    m_scaffold->setHeader(header);
    // Held as a QWidget pointer, so the cast that fills its body below relies on this being a
    // SettingsCard.
    m_ownerNote = new SettingsCard(QString());
    auto* note = new QLabel(QStringLiteral("Somente o proprietário da conta pode formar ou romper vínculos. Você pode "
                                           "consultar os vínculos ativos e os entregáveis liberados."));
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    static_cast<SettingsCard*>(m_ownerNote)->body()->addWidget(note);
    m_scaffold->setToolbar(m_ownerNote);
    // The card of rows at the top of the page, as tall as its rows; the page scrolls.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new SettingsCard(QString(), body);
    m_rows->setObjectName(QStringLiteral("mentorLinkRows"));
    column->addWidget(m_rows);
    column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(body);
    // Set once here; redraw() only chooses between the statuses.
    m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar seus vínculos."));
    connect(m_scaffold, &PageScaffold::retryRequested, this, &MentorLinksSettingsTab::load);
    // Needs the scaffold, its header, the note and the rows' card in place, since it touches the
    // first three and the load that follows fills the last.
    redraw();
    load();
}

MentorLinksSettingsTab::~MentorLinksSettingsTab() = default;

// Only a JSON true counts: an absent field, null, 1 or the text "true" all read as not the owner.
// It is also false until a load has succeeded, so "not the owner" and "not known yet" look alike
// here and callers that care test m_state too.
bool MentorLinksSettingsTab::isOwner() const
{
    return m_state.hasValue() && m_state.value()->value(u"is_owner") == QJsonValue(true);
}

// An empty object until a load has succeeded.
QJsonObject MentorLinksSettingsTab::consent() const
{
    return m_state.hasValue() ? readMap(*m_state.value(), u"consent") : QJsonObject();
}

void MentorLinksSettingsTab::load()
{
    // Lives to the end of the method, so it covers the call that starts the request, not a reply
    // that comes later.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(academyApiProvider).getMentorLinks(),
        [this](std::exception_ptr error) { loaded(error); });
    // Shows the state the started load is in: loading when nothing is held, the present rows when
    // links are held already.
    redraw();
}

// The error is not used here because redraw() reads the failure from m_state. The rows are rebuilt
// first, so the redraw that follows also sets the enabled state of the new buttons.
void MentorLinksSettingsTab::loaded(std::exception_ptr)
{
    rebuildRows();
    redraw();
}

void MentorLinksSettingsTab::redraw()
{
    const bool owner = isOwner();
    // m_shownOwner starts unset, which differs from both true and false, so the first redraw
    // builds the header in either case. After that it is rebuilt only on a change: unset to false
    // builds it without a button, false to true adds the button, and true to true leaves it alone.
    if (m_shownOwner != owner) {
        m_shownOwner = owner;
        rebuildHeader(owner);
    }
    const bool failed = m_state.status() == LoadStatus::failed;
    // A failed load shows its error even over links held before.
    // No link yet is said inside the rows' card, as one sentence.
    m_scaffold->setStatus(failed ? PageStatus::error : !m_state.hasValue() ? PageStatus::loading : PageStatus::data);
    // hasValue() is tested as well because isOwner() is false before the first reply; without it
    // an owner would see the note while the list loads.
    m_ownerNote->setVisible(m_state.hasValue() && !owner);
    for (const QPointer<QWidget>& button : std::as_const(m_buttons)) {
        if (button)
            button->setEnabled(!m_busy);
    }
}

void MentorLinksSettingsTab::rebuildHeader(bool owner)
{
    QList<QWidget*> actions;
    if (owner) {
        auto* add = new AppCreateButton(QStringLiteral("Adicionar vínculo"), AppIconKind::add);
        add->setObjectName(QStringLiteral("mentorAddLink"));
        connect(add, &AppCreateButton::clicked, this, &MentorLinksSettingsTab::addLink);
        actions.append(add);
        // Added without looking at m_busy: redraw(), the caller, sets the enabled state of the
        // whole list right after this method returns.
        m_buttons.append(add);
    }
    // The cast holds because the constructor gave the scaffold a PageHeader. For anyone but the
    // owner the list of actions is empty.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

void MentorLinksSettingsTab::rebuildRows()
{
    QLayout* column = m_rows->body();
    // takeAt() only takes the item out of the layout and leaves its widget a child of the card, so
    // the widget and the item are both deleted by hand.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Must come after the deletions above: they turn the old row buttons' pointers null, and
    // dropping those keeps the list from growing with each reload. The header's button still
    // exists and stays in.
    m_buttons.removeIf([](const QPointer<QWidget>& button) { return button.isNull(); });
    // Without a value this reads an empty object and gives no links. The test on hasValue() below
    // then keeps a failed first load from being told as "no links yet".
    const JsonList links = readList(m_state.value().value_or(QJsonObject()), u"links");
    if (links.isEmpty() && m_state.hasValue()) {
        const QString none = QStringLiteral("Sua clínica ainda não possui vínculos.");
        auto* text = new QLabel(isOwner() ? none
                    + QStringLiteral(" Clique em \"Adicionar vínculo\" e informe o código recebido da mentoria ou do "
                                     "parceiro.")
                                          : none,
            m_rows);
        text->setObjectName(QStringLiteral("mentorLinksNone"));
        text->setWordWrap(true);
        column->addWidget(text);
        text->show();
    }
    // A divider goes before each row but the first, so three links give three rows and two
    // dividers.
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i > 0)
            column->addWidget(new DividerLine(m_rows));
        QWidget* row = buildRow(links.at(i), m_rows);
        column->addWidget(row);
        // Shown now rather than on a later turn of the event loop, so the card never shows half its rows.
        row->show();
    }
}

// Registers the button and gives it the present busy state. A reload can finish while another
// action is already running, and the rows it builds must then start disabled.
QPushButton* MentorLinksSettingsTab::rowButton(const QString& label, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(label, parent);
    button->setEnabled(!m_busy);
    m_buttons.append(button);
    return button;
}

// The view worked out from the link and the clinic's clock says what the row offers, and ownership
// narrows it: breaking, accepting and refusing need the owner, while the deliverables button
// depends on the view alone. The click handlers hold their own copy of the link, because the list
// it comes from ends with rebuildRows().
QWidget* MentorLinksSettingsTab::buildRow(const QJsonObject& link, QWidget* parent)
{
    const MentorLinkView view = mentorLinkView(link, readProvider(clinicClockProvider));
    const bool owner = isOwner();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("mentorLinkRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* name = new ElidedLabel(mentorNameOf(link), row);
    // The subtitle style of the style sheet reaches labels only.
    QFont strong = name->font();
    strong.setPixelSize(15);
    strong.setWeight(QFont::DemiBold);
    name->setFont(strong);
    top->addWidget(name, 1);
    top->addWidget(new StatusBadge(view.badge, view.tone, QIcon(), row));
    column->addLayout(top);
    auto* line = new QLabel(view.line, row);
    // A QLabel guesses the format by default; as plain text, a "<" in the line is shown as it is.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(line);
    auto* buttons = new QWidget(row);
    auto* flow = new FlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (view.deliverables) {
        QPushButton* deliverables = rowButton(QStringLiteral("Ver entregáveis"), buttons);
        deliverables->setIcon(themedIcon(u"folder", appColors().inkSoft));
        connect(deliverables, &QPushButton::clicked, this, [this, link] { showDeliverables(link); });
        flow->addWidget(deliverables);
    }
    // An empty label means the link has nothing to break; otherwise the view also words the
    // button.
    if (owner && !view.revokeLabel.isEmpty()) {
        QPushButton* revoke = rowButton(view.revokeLabel, buttons);
        revoke->setIcon(themedIcon(u"link_off", appColors().danger));
        revoke->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(appColors().danger.name()));
        connect(revoke, &QPushButton::clicked, this, [this, link] { revokeLink(link); });
        flow->addWidget(revoke);
    }
    if (owner && view.reviewInvitation) {
        QPushButton* accept = rowButton(QStringLiteral("Revisar e aceitar"), buttons);
        accept->setProperty("variant", QStringLiteral("filled"));
        connect(accept, &QPushButton::clicked, this, [this, link] { acceptInvite(link); });
        flow->addWidget(accept);
        QPushButton* reject = rowButton(QStringLiteral("Recusar"), buttons);
        connect(reject, &QPushButton::clicked, this, [this, link] { rejectInvite(link); });
        flow->addWidget(reject);
    }
    // Hidden when no button was added, so the column leaves neither height nor spacing for an
    // empty strip.
    buttons->setVisible(flow->count() > 0);
    column->addWidget(buttons);
    return row;
}

// The one place that changes m_busy; the redraw passes it on to the registered buttons at once.
void MentorLinksSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

// Busy is released before the reload, so the old rows can be used again while the fresh list is on
// its way.
void MentorLinksSettingsTab::finishAction(const QJsonObject& reply, const QString& fallback)
{
    setBusy(false);
    AppNotice::show(this, readOptionalText(reply, u"message").value_or(fallback));
    load();
}

// Three endings: a reply gives a notice and a reload, a plain cancel only releases the buttons,
// and a write that was tried without success reloads with no notice.
void MentorLinksSettingsTab::endAction(const MentorDialogAnswer& answer, const QString& fallback)
{
    if (answer.reply) {
        finishAction(*answer.reply, fallback);
        return;
    }
    setBusy(false);
    // Given up after a failed or unanswered write: the service may hold it after all.
    if (answer.triedAndFailed)
        load();
}

// Two dialogs run under one busy hold: the code first, then the terms, opened from the first one's
// callback. Cancelling the first releases the hold there, and the second releases it through
// endAction().
void MentorLinksSettingsTab::addLink()
{
    if (m_busy || !isOwner())
        return;
    setBusy(true);
    whileAlive(this, askMentorLinkCode(this), [this](std::optional<QString> code) {
        if (!code) {
            setBusy(false);
            return;
        }
        const AcademyApi* api = &readProvider(academyApiProvider);
        // Scopes and version come from the same consent that is handed to the dialog below, and
        // `send` keeps copies. The agreement thus names the terms shown even if m_state changes
        // while the dialog is open.
        const QStringList scopes = mentorScopeKeys(consent());
        const QString version = mentorTermsVersion(consent());
        MentorAgreementSend send = [api, code = *code, scopes, version](
                                       QString face) { return api->requestMentorLink(code, face, scopes, version); };
        // No mentor name is passed, as only the code is known at this point.
        whileAlive(this, showMentorConsentDialog(this, consent(), std::nullopt, send),
            [this](const MentorDialogAnswer& answer) { endAction(answer, QStringLiteral("Solicitação enviada.")); });
    });
}

void MentorLinksSettingsTab::acceptInvite(const QJsonObject& link)
{
    if (m_busy || !isOwner())
        return;
    setBusy(true);
    const AcademyApi* api = &readProvider(academyApiProvider);
    const QStringList scopes = mentorScopeKeys(consent());
    const QString version = mentorTermsVersion(consent());
    // The id is copied because `link` refers to the copy held by the row's click handler, which
    // goes away when the rows are rebuilt.
    MentorAgreementSend send = [api, id = mentorLinkIdOf(link), scopes, version](
                                   QString face) { return api->acceptMentorLink(id, face, scopes, version); };
    whileAlive(this, showMentorConsentDialog(this, consent(), mentorNameOf(link), send),
        [this](const MentorDialogAnswer& answer) { endAction(answer, QStringLiteral("Vínculo ativo.")); });
}

void MentorLinksSettingsTab::rejectInvite(const QJsonObject& link)
{
    if (m_busy || !isOwner())
        return;
    setBusy(true);
    const AcademyApi* api = &readProvider(academyApiProvider);
    // The values follow the order in which MentorLinkAction declares its fields. `false` leaves
    // out the reason field, so the lambda ignores its argument.
    MentorLinkAction action { QStringLiteral("Recusar convite"),
        QStringLiteral("O convite de ") + mentorNameOf(link)
            + QStringLiteral(" será recusado e o vínculo não será formado. Continuar?"),
        false, QStringLiteral("Recusar"), QStringLiteral("Não foi possível recusar o convite."),
        [api, id = mentorLinkIdOf(link)](std::optional<QString>) { return rejectMentorInvite(api, id); } };
    // Takes the answer by value in order to change it. An empty object still counts as a reply, so
    // endAction() finds no "message" in it, shows the fallback and reloads; an answer without a
    // reply is passed on as it came.
    whileAlive(this, showMentorLinkActionDialog(this, action), [this](MentorDialogAnswer answer) {
        // Refusing always reads the same, whatever the service answered.
        if (answer.reply)
            answer.reply = QJsonObject();
        endAction(answer, QStringLiteral("Convite recusado."));
    });
}

void MentorLinksSettingsTab::revokeLink(const QJsonObject& link)
{
    if (m_busy || !isOwner())
        return;
    setBusy(true);
    const AcademyApi* api = &readProvider(academyApiProvider);
    // `true` adds the optional reason, which goes to the service as the dialog gives it, unset
    // included.
    MentorLinkAction action { QStringLiteral("Romper vínculo"),
        QStringLiteral("Tem certeza que quer romper o vínculo com ") + mentorNameOf(link)
            + QStringLiteral("? A mentoria perde o acesso aos seus números imediatamente e é avisada do rompimento."),
        true, QStringLiteral("Romper vínculo"), QStringLiteral("Não foi possível romper o vínculo."),
        [api, id = mentorLinkIdOf(link)](std::optional<QString> reason) { return api->deleteMentorLink(id, reason); } };
    whileAlive(this, showMentorLinkActionDialog(this, action),
        [this](const MentorDialogAnswer& answer) { endAction(answer, QStringLiteral("Vínculo rompido.")); });
}

// Needs no ownership, unlike the other actions, and causes no reload since it changes nothing.
// Busy covers only the fetch and is released before the dialog opens.
void MentorLinksSettingsTab::showDeliverables(const QJsonObject& link)
{
    if (m_busy)
        return;
    setBusy(true);
    const RequestOwnerGuard owner(this);
    // The name is copied for the callback, because the row that supplied the link may be gone when
    // the reply comes.
    whileAlive(
        this, readProvider(academyApiProvider).getMentorLinkDeliverables(mentorLinkIdOf(link)),
        [this, name = mentorNameOf(link)](const QJsonObject& deliverables) {
            setBusy(false);
            whileAlive(this, showMentorDeliverablesDialog(this, name, deliverables), [] {});
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            AppNotice::show(
                this, mentorFailureText(error, QStringLiteral("Não foi possível carregar os entregáveis.")));
        });
}

} // namespace oravela

#include "moc_mentor_links_settings_tab.cpp"
