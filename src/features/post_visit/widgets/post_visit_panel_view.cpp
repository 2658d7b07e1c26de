/*
 * Shows what was prepared after one recorded consultation and lets the user check, edit, approve,
 * sign and send it. load() reads the record into m_record, and render() rebuilds the whole view
 * from it together with m_loadError, m_preparing and m_busy, so a change of state shows only once
 * render() has run. The card buttons start coroutines that ask for confirmation, write to the
 * service and then read the record again. m_busy and m_opening are the flags by which those
 * handlers turn away a press while another action runs. The coroutines can outlive the panel, so
 * they hold a QPointer and test it after an await before touching a member.
 */
#include "features/post_visit/widgets/post_visit_panel_view.h"

#include "core/api/lost_answer_note.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/api/signature/signature_api.h"
#include "core/api/transcription/transcription_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/cloud_authorization.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/post_visit/models/post_visit_rules.h"
#include "features/post_visit/post_visit_hosts.h"
#include "features/post_visit/widgets/post_visit_action_rows.h"
#include "features/post_visit/widgets/prescription_edit_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

using namespace post_visit;

// A failure of the service in the panel's words: its own message, else the fallback.
QString postVisitFailure(std::exception_ptr error, const QString& fallback)
{
    // A write whose answer was lost is told as unknown, not as refused.
    return writeFailureText(std::move(error), fallback);
}

// The frame comes with a QVBoxLayout already installed. The three card builders rely on that when
// they static_cast card->layout(), so another layout type here would break them without a compile
// error.
QFrame* postVisitCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("postVisitCard"));
    card->setStyleSheet(
        QStringLiteral("#postVisitCard { border: 1px solid %1; border-radius: 10px; }").arg(appColors().border.name()));
    new QVBoxLayout(card);
    return card;
}

QWidget* headingWithBadge(const QString& title, const QString& badge, BadgeTone tone, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, row);
    // The title is data from the record. Left on automatic detection, a QLabel would draw a title
    // that looks like HTML as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(heading);
    line->addWidget(new AppBadge(badge, tone, {}, row));
    line->addStretch();
    return row;
}

// A write whose end is all that matters, as the busy runner awaits it.
QCoro::Task<bool> finishedWrite(QCoro::Task<> write)
{
    // A failure passes through as the exception it is, so `true` means the write ended well. That
    // leaves `false`, in runBusy, for work that ended without an error and without doing anything.
    co_await std::move(write);
    co_return true;
}

// Each prescription by each chosen channel; `done` ("id/channel") holds what the service took, which a retry
// after a refusal does not send again.
QCoro::Task<> sendPrescriptions(
    QString patientId, QStringList ids, ConfigureSendResult chosen, std::shared_ptr<QStringList> done)
{
    PrescriptionApi& api = readProvider(prescriptionApiProvider);
    // One request at a time, and the first refusal leaves the loop by exception. With ids 7 and 9
    // and both channels chosen, a refusal of 7 by email leaves `done` at "7/whatsapp"; the next
    // attempt skips that pair and sends 7/email, 9/whatsapp and 9/email.
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const QString id = ids.at(index);
        if (chosen.whatsapp && !done->contains(id + QStringLiteral("/whatsapp"))) {
            auto sent = api.sendPrescription(patientId, id, QStringLiteral("whatsapp"), std::nullopt,
                { .message = chosen.message, .whatsappInstanceId = chosen.whatsappInstanceId });
            co_await std::move(sent);
            // Noted only after the await has returned. Noted earlier, a refused sending would
            // count as done and a retry would pass over it.
            done->append(id + QStringLiteral("/whatsapp"));
        }
        // `chosen.email` is both the switch for this channel and the address it goes to.
        if (chosen.email && !done->contains(id + QStringLiteral("/email"))) {
            auto sent = api.sendPrescription(patientId, id, QStringLiteral("email"), chosen.email,
                { .message = chosen.message, .saveEmail = chosen.saveEmail });
            co_await std::move(sent);
            done->append(id + QStringLiteral("/email"));
        }
    }
}

// Travels as an optional: a value names the cloud provider to sign with, and no value means
// signing with the local A1 certificate.
struct CloudSignOption
{
    bool birdId = false;
    QJsonObject config;
};

// The local A1 certificate when the user has one, else the first cloud provider able to sign (VIDaaS, then
// BirdID); none: the local A1 after all.
QCoro::Task<std::optional<CloudSignOption>> cloudSignOption()
{
    const std::optional<QJsonObject> user = readProvider(authProvider).user();
    // Without a user this is a null value, and a user without the key gives an undefined one. Both
    // are tested below, so either case goes on to ask the cloud providers.
    const QJsonValue certificate = user ? user->value(u"certificate") : QJsonValue();
    if (!certificate.isUndefined() && !certificate.isNull())
        co_return std::nullopt;
    SignatureApi& signatures = readProvider(signatureApiProvider);
    for (const bool birdId : { false, true }) {
        try {
            QJsonObject config;
            if (birdId) {
                auto asked = signatures.getBirdIdConfig();
                auto awaitedConfig = co_await std::move(asked);
                config = std::move(awaitedConfig);
            } else {
                auto asked = signatures.getVidaasConfig();
                auto awaitedConfig = co_await std::move(asked);
                config = std::move(awaitedConfig);
            }
            // Compared with a JSON true, so a missing key, a null or the text "true" does not
            // count as able to sign, and the next provider is asked.
            if (config.value(u"pades_available") == QJsonValue(true))
                co_return CloudSignOption { birdId, config };
        } catch (...) {
            // A provider that cannot be asked is skipped.
        }
    }
    co_return std::nullopt;
}

} // namespace

PostVisitPanel::PostVisitPanel(QString patientId, QString sessionId, std::function<void()> onLeave, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_sessionId(std::move(sessionId))
    , m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("postVisitPanel"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    // Drawn once before the first read, so the panel has a view while the answer is awaited. The
    // task of load() is not kept: a QCoro task starts when it is made and runs on without its
    // handle.
    render();
    load();
}

PostVisitPanel::~PostVisitPanel() = default;

QCoro::Task<> PostVisitPanel::load()
{
    const QPointer<PostVisitPanel> self(this);
    // Loads can overlap, for example a poll and the read after a write. If loads 1 and 2 are both
    // out and 2 answers first, it is applied; when 1 answers, its ticket no longer equals
    // m_loadTicket and it is dropped, even if it failed.
    const int ticket = ++m_loadTicket;
    try {
        auto asked = readProvider(transcriptionApiProvider).getPostVisit(m_patientId, m_sessionId);
        const QJsonObject record = co_await std::move(asked);
        // Only the newest load applies.
        if (!self || ticket != m_loadTicket)
            co_return;
        m_record = record;
        m_loadError.reset();
        // The earlier timer goes before a new one may be set, so a load started by hand does not
        // leave two polling chains running side by side.
        m_poll.reset();
        // Polling is a chain of single shots: a record still pending sets one timer for 5 seconds,
        // whose load decides whether to set the next. The chain ends with the first record that is
        // no longer pending.
        if (isPending(m_record))
            m_poll
                = readProvider(appClockProvider).start(std::chrono::seconds(5), TimerRepeat::once, [this] { load(); });
    } catch (...) {
        if (!self || ticket != m_loadTicket)
            co_return;
        // Only the error is set here. m_record keeps its last good value, which render() needs to
        // go on showing the documents under the message.
        m_loadError
            = postVisitFailure(std::current_exception(), QStringLiteral("Não consegui carregar o pós-consulta agora."));
    }
    render();
}

// Throws away every widget of the panel and builds new ones from the current fields. No pointer to
// a card or button may be kept across a call, and a widget shows the m_busy or m_preparing of the
// moment it was built until the next render.
void PostVisitPanel::render()
{
    emptyLayout(m_root);
    // A later load that failed keeps the record on screen, and says so above it.
    if (m_record && m_loadError) {
        QLabel* failed = makeWrappedLabel(*m_loadError, this, "danger");
        failed->setObjectName(QStringLiteral("postVisitLoadError"));
        failed->setAlignment(Qt::AlignCenter);
        // The vertical Maximum policy holds the message to the height of its text, so the spare
        // height of the panel goes to the view below it.
        failed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_root->addWidget(failed);
    }
    switch (viewOf(m_record, m_loadError.has_value())) {
    case PostVisitView::loading:
        m_root->addWidget(statusView(false));
        break;
    case PostVisitView::error:
        m_root->addWidget(statusView(true));
        break;
    case PostVisitView::intro:
        m_root->addWidget(introView());
        break;
    case PostVisitView::ready:
        m_root->addWidget(readyView());
        break;
    }
}

QWidget* PostVisitPanel::statusView(bool failed)
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    if (!failed) {
        column->addWidget(new BusySpinner(24, appColors().sage600, view), 0, Qt::AlignHCenter);
        return view;
    }
    QLabel* text = makeWrappedLabel(m_loadError.value_or(QString()), view, "danger");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"), view);
    // load() clears m_loadError only when a read succeeds and draws nothing before its answer, so
    // the error and this button stay on screen during the retry.
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return view;
}

// One view for three states: being prepared, failed, and not prepared yet. Unless the record is
// pending, the code below dereferences m_record, so this view may be built only when there is one.
QWidget* PostVisitPanel::introView()
{
    const bool pending = isPending(m_record);
    const bool failed = hasFailed(m_record);
    auto* view = new QWidget(this);
    auto* outer = new QVBoxLayout(view);
    outer->setAlignment(Qt::AlignCenter);
    auto* box = new QWidget(view);
    box->setMaximumWidth(520);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"assignment_turned_in", appColors().sage600, 40));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // Pending is tested before failed, so a record for which both held would read as being
    // prepared. The text under the title knows only two cases: a failed run shows the same
    // invitation as a first one.
    auto* title = new QLabel(pending ? QStringLiteral("Preparando o pós-consulta…")
            : failed                 ? QStringLiteral("Não deu para preparar o pós-consulta")
                                     : QStringLiteral("Pós-consulta"),
        box);
    title->setObjectName(QStringLiteral("postVisitTitle"));
    title->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* text = makeWrappedLabel(pending
            ? QStringLiteral("Pode fechar e seguir usando o sistema: o sino avisa quando as receitas, o orçamento e o "
                             "contrato ficarem prontos.")
            : QStringLiteral("A IA lê esta consulta e deixa prontas, sem assinar, as receitas (no seu jeito de "
                             "receitar), o orçamento do plano combinado e o contrato. Você confere e assina."),
        box, "muted");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    if (pending) {
        auto* bar = new QProgressBar(box);
        // A range of 0 to 0 turns a QProgressBar into a moving bar without a percentage, since how
        // far the preparation has come is not known here.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        column->addWidget(bar);
    } else if (canPrepare(*m_record)) {
        // The same button starts a first run and repeats a failed one; only its label differs.
        QPushButton* prepare = makeFilledButton(
            failed ? QStringLiteral("Tentar de novo") : QStringLiteral("Preparar pós-consulta"), box);
        prepare->setObjectName(QStringLiteral("post-visit-prepare"));
        prepare->setIcon(themedIcon(u"auto_awesome", Qt::white));
        prepare->setEnabled(!m_preparing);
        // `this->` is needed: inside this block the plain name `prepare` is the button, not the
        // method.
        connect(prepare, &QPushButton::clicked, this, [this] { this->prepare(); });
        column->addWidget(prepare, 0, Qt::AlignHCenter);
        QLabel* note = makeWrappedLabel(QStringLiteral("Para preparar sozinho ao fim de cada gravação, ligue em Meu "
                                                       "perfil › Pós-consulta com IA."),
            box, "caption");
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
    } else {
        // Neither pending nor allowed to prepare: the user gets an explanation in place of a
        // button that could not be used.
        QLabel* note
            = makeWrappedLabel(QStringLiteral("Quem prepara é o profissional que gravou a consulta."), box, "caption");
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
    }
    outer->addWidget(box, 0, Qt::AlignHCenter);
    return view;
}

QWidget* PostVisitPanel::sectionTitle(const QString& icon, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 0);
    auto* mark = new QLabel(row);
    mark->setPixmap(iconPixmap(icon, appColors().sage600, 18));
    line->addWidget(mark);
    auto* text = new QLabel(title, row);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(text, 1);
    return row;
}

QWidget* PostVisitPanel::readyView()
{
    // The reference serves only while the view is built, because a later load replaces m_record.
    // The click handlers therefore capture copies of the plan, contract or prescription they act
    // on.
    const QJsonObject& record = *m_record;
    auto* view = new QWidget(this);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent: the scroll area takes ownership in setWidget below.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(makeWrappedLabel(QStringLiteral("Tudo abaixo já foi criado e nada está assinado. Confira, ajuste "
                                                      "o que quiser e assine quando estiver certo."),
        content, "muted"));
    // The namespace has to be written out, since the variable being declared already hides the
    // function of the same name.
    const JsonList prescriptions = post_visit::prescriptions(record);
    const bool hasPlan = record.value(u"plan").isObject();
    // The `nothing` flag alone is not enough for this message. If a prescription or a plan is
    // there in spite of it, the document is shown and the sentence stays away.
    if (record.value(u"nothing") == QJsonValue(true) && prescriptions.isEmpty() && !hasPlan)
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Nesta consulta a IA não encontrou receita nem tratamento combinado."), content));
    if (!prescriptions.isEmpty()) {
        column->addWidget(sectionTitle(QStringLiteral("medication"), QStringLiteral("Receitas"), content));
        for (const QJsonObject& prescription : prescriptions)
            column->addWidget(prescriptionCard(prescription, content));
    }
    if (hasPlan) {
        column->addWidget(
            sectionTitle(QStringLiteral("event_note"), QStringLiteral("Plano de acompanhamento"), content));
        column->addWidget(planCard(record.value(u"plan").toObject(), content));
    }
    if (record.value(u"contract").isObject()) {
        column->addWidget(sectionTitle(QStringLiteral("description"), QStringLiteral("Contrato"), content));
        column->addWidget(contractCard(record.value(u"contract").toObject(), content));
    }
    if (canPrepare(record)) {
        QPushButton* again = makeTextButton(QStringLiteral("Preparar de novo"), content);
        again->setIcon(themedIcon(u"refresh", appColors().sage700));
        // Preparing again is also held back during a write, since the documents being written are
        // the ones a new run is about.
        again->setEnabled(!m_preparing && !m_busy);
        connect(again, &QPushButton::clicked, this, [this] { prepare(); });
        column->addWidget(again, 0, Qt::AlignLeft);
    }
    // Set only after `content` has its layout, as QScrollArea requires; given a layout afterwards,
    // the content would not be shown.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // The button for signing everything sits outside the scroll area, so it stays in view however
    // long the list is. It is left out, with its divider, when no prescription lacks a signature.
    const JsonList pending = unsignedPrescriptions(record);
    if (!pending.isEmpty()) {
        outer->addWidget(new DividerLine(view));
        QPushButton* signAll = makeFilledButton(signAllLabel(int(pending.size())), view);
        signAll->setObjectName(QStringLiteral("post-visit-sign-all"));
        signAll->setIcon(themedIcon(u"draw", Qt::white));
        signAll->setEnabled(!m_busy);
        // The handler holds the list as it was when the view was built. Each load ends in a
        // render, which makes a new button with a new list, so one signed earlier does not stay in
        // it after the record was read again.
        connect(signAll, &QPushButton::clicked, this, [this, pending] { signAndSend(pending); });
        outer->addWidget(signAll, 0, Qt::AlignRight);
    }
    return view;
}

QWidget* PostVisitPanel::prescriptionCard(const QJsonObject& prescription, QWidget* parent)
{
    QFrame* card = postVisitCard(parent);
    card->setProperty("prescriptionId", prescription.value(u"id").toVariant());
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QString title = prescription.value(u"title").toString();
    auto* heading = new QWidget(card);
    auto* line = new QHBoxLayout(heading);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(title.isEmpty() ? QStringLiteral("Receita") : title, heading);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(name);
    // Only the exact type "controlled" gives the red badge; an absent or unknown type is shown as
    // a simple prescription.
    const bool controlled = prescription.value(u"type").toString() == u"controlled";
    line->addWidget(new AppBadge(controlled ? QStringLiteral("Controle especial") : QStringLiteral("Simples"),
        controlled ? BadgeTone::danger : BadgeTone::neutral, {}, heading));
    const bool signedOne = isSigned(prescription);
    line->addWidget(new AppBadge(signedOne ? QStringLiteral("Assinada") : QStringLiteral("Sem assinatura"),
        signedOne ? BadgeTone::success : BadgeTone::gold, {}, heading));
    line->addStretch();
    column->addWidget(heading);
    for (const QJsonObject& medication : readList(prescription, u"items")) {
        auto* row = new QHBoxLayout;
        auto* medicine = new QLabel(medicationLine(medication), card);
        medicine->setTextFormat(Qt::PlainText);
        medicine->setStyleSheet(QStringLiteral("font-weight: 600;"));
        row->addWidget(medicine);
        const QString frequency = medication.value(u"frequency").toString();
        // Added even when there is no frequency: the empty label takes the stretch of the row and
        // keeps the origin badge at the right edge.
        row->addWidget(makeWrappedLabel(frequency.isEmpty() ? QString() : QStringLiteral("— ") + frequency, card), 1);
        // Only "padrao" marks a medication as coming from the user's own standard. Every other
        // value, a missing one included, is labelled as said in the consultation.
        const bool standard = medication.value(u"origin").toString() == u"padrao";
        auto* origin = new AppBadge(standard ? QStringLiteral("do seu padrão") : QStringLiteral("dito na consulta"),
            standard ? BadgeTone::info : BadgeTone::sage, {}, card);
        // The reason comes from the AI; tooltips draw plain text, so it reads as written.
        if (const QString why = medication.value(u"why").toString(); !why.isEmpty())
            origin->setToolTip(why);
        row->addWidget(origin);
        column->addLayout(row);
    }
    const PostVisitHosts& hosts = readProvider(postVisitHostsProvider);
    // Each handler keeps its own copy of the prescription, so it acts on the one its card shows
    // even if the record is replaced in between.
    PostVisitPrescriptionActions::Actions actions {
        .edit = [this, prescription] { editPrescription(prescription); },
        .signAndSend = [this, prescription] { signAndSend({ prescription }); },
        .remove = [this, prescription] { deletePrescription(prescription); },
        .openHistory = {},
    };
    // An empty openHistory tells the button row that there is no history to open, so it is filled
    // only when the host has that page.
    if (hosts.prescriptionHistory)
        actions.openHistory = [this] { goTo(QStringLiteral("tab=documentos&doc=prescricao")); };
    // The row gets the busy state once, when it is built. It needs no setter because setBusy()
    // renders the panel and so makes a new row.
    column->addWidget(new PostVisitPrescriptionActions(signedOne, m_busy, std::move(actions), card));
    return card;
}

QWidget* PostVisitPanel::planCard(const QJsonObject& plan, QWidget* parent)
{
    QFrame* card = postVisitCard(parent);
    card->setObjectName(QStringLiteral("postVisitPlanCard"));
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QString title = plan.value(u"title").toString();
    // A plan is a quote only when the flag is a JSON true. If it is missing, the card reads as an
    // approved plan and offers no approval.
    const bool quote = plan.value(u"is_quote") == QJsonValue(true);
    column->addWidget(headingWithBadge(title.isEmpty() ? QStringLiteral("Plano") : title,
        quote ? QStringLiteral("Orçamento") : QStringLiteral("Plano aprovado"),
        quote ? BadgeTone::gold : BadgeTone::success, card));
    const QString templateName = plan.value(u"from_template").toString();
    if (!templateName.isEmpty())
        column->addWidget(
            makeWrappedLabel(QStringLiteral("Com base no seu modelo \"") + templateName + u'"', card, "caption"));
    for (const QJsonObject& item : readList(plan, u"items"))
        column->addWidget(makeWrappedLabel(planItemLine(item), card));
    // When the service gives no usable amount there is no total line, rather than a total of zero.
    if (const std::optional<qint64> total = centsOf(plan.value(u"final_value_cents"))) {
        auto* label = new QLabel(QStringLiteral("Total: ") + formatCents(*total), card);
        label->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(label);
    }
    // The agreed payment belongs to the record and not to the plan, so this method needs m_record
    // to be set as well as its argument. Trimming only decides whether there is something to show;
    // the text itself appears as received.
    const QString payment = m_record->value(u"payment").toString();
    if (!payment.trimmed().isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Pagamento combinado: ") + payment, card));
    const PostVisitHosts& hosts = readProvider(postVisitHostsProvider);
    // Stays empty for a plan already approved or when the host cannot approve, and the card then
    // has no primary button.
    std::optional<PostVisitCardActions::Primary> approve;
    if (quote && hosts.canApprove())
        approve = PostVisitCardActions::Primary { QStringLiteral("Aprovar"), QStringLiteral("check"), !m_busy,
            [this, plan] { approvePlan(plan); } };
    const QString planId = jsonIdAsString(plan.value(u"id")).value_or(QString());
    column->addWidget(new PostVisitCardActions(
        approve, hosts.planTab ? QStringLiteral("Abrir e editar") : QString(),
        [this, planId] { goTo(QStringLiteral("tab=tratamento&plan=") + encodeQueryComponent(planId)); }, card));
    return card;
}

QWidget* PostVisitPanel::contractCard(const QJsonObject& contract, QWidget* parent)
{
    QFrame* card = postVisitCard(parent);
    card->setObjectName(QStringLiteral("postVisitContractCard"));
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const ContractBadge badge = contractBadge(contract);
    const QString name = contract.value(u"template_name").toString();
    column->addWidget(
        headingWithBadge(name.isEmpty() ? QStringLiteral("Contrato") : name, badge.text, badge.tone, card));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Com os itens do plano, o valor e a forma de pagamento combinada."), card, "caption"));
    // Being a draft decides two things: only a draft can be sent for signature, and only a draft
    // is offered for editing. In any other status the open button just leads to viewing it.
    const bool draft = contractStatus(contract) == u"draft";
    std::optional<PostVisitCardActions::Primary> send;
    if (draft)
        send = PostVisitCardActions::Primary { QStringLiteral("Enviar para assinatura"), QStringLiteral("send"),
            !m_busy, [this, contract] { sendContract(contract); } };
    const bool compliance = readProvider(postVisitHostsProvider).complianceTab;
    // An empty label, when the compliance page is absent, makes PostVisitCardActions leave the
    // open button out.
    const QString open = !compliance ? QString()
        : draft                      ? QStringLiteral("Abrir e editar")
                                     : QStringLiteral("Ver no Compliance");
    column->addWidget(new PostVisitCardActions(
        send, open, [this] { goTo(QStringLiteral("tab=compliance")); }, card));
    return card;
}

// Renders every time, since the enabled state of the buttons is fixed when they are built;
// changing m_busy alone would leave them as they were.
void PostVisitPanel::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

void PostVisitPanel::goTo(const QString& query)
{
    // Built before m_onLeave runs, because it reads m_patientId. After that call only the local
    // text is used, so it does not matter what leaving does to the panel.
    const QString location
        = QStringLiteral("/pacientes/") + encodePathSegment(m_patientId) + QStringLiteral("/prontuario?") + query;
    if (m_onLeave)
        m_onLeave();
    readProvider(appRouterProvider).go(location);
}

// Runs one write with the panel busy and tells how it ended. `true` brings the success notice and
// a new read; `false` means the work was given up and only redraws; an exception brings an error
// notice, followed by a new read if the answer was lost and the caller asked for readAgain.
QCoro::Task<> PostVisitPanel::runBusy(
    QCoro::Task<bool> work, QString success, QString fallback, AfterLostAnswer afterLost)
{
    const QPointer<PostVisitPanel> self(this);
    // The work is already under way at this point, since a QCoro task starts when it is made. What
    // follows blocks the buttons while its end is awaited.
    setBusy(true);
    bool done = false;
    bool lost = false;
    try {
        done = co_await std::move(work);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        lost = isOutcomeUnknown(failure);
        if (self)
            AppNotice::error(this, postVisitFailure(failure, fallback));
    }
    if (!self)
        co_return;
    // Cleared without setBusy(), as every path below draws the panel anyway, through load() or
    // render(). Where a read follows, the disabled buttons stay on screen until it answers, which
    // covers the time in which the cards are out of date.
    m_busy = false;
    // The service may have carried out a write whose answer was lost. The error notice has been
    // shown by now, and the new read shows which state the document is really in.
    if (lost && afterLost == AfterLostAnswer::readAgain) {
        auto reload = load();
        co_await std::move(reload);
        co_return;
    }
    if (!done) {
        render();
        co_return;
    }
    // Every change to a prepared document ends with the service's state read again.
    AppNotice::success(this, success);
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> PostVisitPanel::prepare()
{
    const QPointer<PostVisitPanel> self(this);
    if (m_preparing)
        co_return;
    // Set and drawn before the first await, so a second press finds the button disabled; one that
    // still gets through stops at the test above.
    m_preparing = true;
    render();
    bool lost = false;
    try {
        // The optional lets the task be made inside the block and awaited after it. The request
        // starts while the guard is alive, and the guard is gone before this coroutine suspends
        // and other code gets to run.
        std::optional<QCoro::Task<QJsonObject>> sending;
        {
            // Pressed again after a lost answer, the request goes under its first key: the AI runs once.
            const WriteActionGuard keys(m_prepareWrites.begin(m_sessionId));
            sending.emplace(readProvider(transcriptionApiProvider).preparePostVisit(m_patientId, m_sessionId));
        }
        co_await std::move(*sending);
        if (!self)
            co_return;
        AppNotice::info(
            this, QStringLiteral("Preparando o pós-consulta. Pode fechar: o sino avisa quando ficar pronto."));
        // Cleared before the read, because load() ends in a render: cleared afterwards, the
        // buttons would be drawn disabled and stay so.
        m_preparing = false;
        auto reload = load();
        co_await std::move(reload);
        co_return;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        lost = isOutcomeUnknown(failure);
        if (self) {
            // Reported under the same session id that begin() was given, which ties the next press
            // to this attempt.
            m_prepareWrites.failed(m_sessionId, failure);
            AppNotice::error(this, postVisitFailure(failure, QStringLiteral("Não consegui preparar agora.")));
        }
    }
    if (!self)
        co_return;
    m_preparing = false;
    // A run whose start was not confirmed may be under way: the record read again shows it.
    if (lost) {
        auto reload = load();
        co_await std::move(reload);
        co_return;
    }
    render();
}

// Goes through confirmation, the patient's attendances, the choice among them and then the
// approval; leaving at any step before the last approves nothing. `plan` is taken by value because
// the coroutine goes on after the card, and the handler that held the plan, have been rebuilt.
QCoro::Task<> PostVisitPanel::approvePlan(QJsonObject plan)
{
    const QPointer<PostVisitPanel> self(this);
    const PostVisitHosts& hosts = readProvider(postVisitHostsProvider);
    if (!hosts.canApprove() || m_busy || m_opening)
        co_return;
    // From the press to the end: a second press while the attendances are read would approve twice.
    m_opening = true;
    // The guard frees m_opening on every way out, including the early returns below. It goes
    // through the QPointer because the coroutine may end after the panel is gone, when writing the
    // member would touch freed memory.
    const auto opened = qScopeGuard([self] {
        if (self)
            self->m_opening = false;
    });
    auto asked = confirmAction(this,
        { .title = QStringLiteral("Aprovar o orçamento"),
            .message = QStringLiteral("O orçamento vira plano em andamento e as parcelas do pagamento vão para o "
                                      "financeiro. Sem forma de pagamento, você define na hora como o paciente vai "
                                      "pagar."),
            .confirmLabel = QStringLiteral("Aprovar") });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const QString planId = jsonIdAsString(plan.value(u"id")).value_or(QString());
    JsonList attendances;
    std::exception_ptr linkFailure;
    try {
        auto listed = readProvider(treatmentPlanApiProvider).getPlanLinkableAppointments(planId);
        auto awaitedAttendances = co_await std::move(listed);
        attendances = std::move(awaitedAttendances);
    } catch (...) {
        linkFailure = std::current_exception();
    }
    if (!self)
        co_return;
    // Without the list the attendances the plan would absorb cannot be offered: approving anyway would charge
    // them twice, so nothing is approved.
    if (linkFailure) {
        AppNotice::error(
            this, errorNotice(QStringLiteral("Não consegui ver os atendimentos do paciente"), linkFailure));
        co_return;
    }
    QStringList ids;
    // Without attendances there is no question and the approval goes ahead with an empty list.
    // When asked, no value means the user withdrew and ends the approval, while an empty choice is
    // an answer and goes on.
    if (!attendances.isEmpty()) {
        auto linked = hosts.linkAttendances(this, attendances);
        const std::optional<QStringList> chosen = co_await std::move(linked);
        if (!self || !chosen)
            co_return;
        ids = *chosen;
    }
    auto approve = approveUnderKey(planId, ids);
    auto approving = runBusy(std::move(approve), QStringLiteral("Orçamento aprovado: agora é um plano."),
        QStringLiteral("Não consegui aprovar o orçamento."));
    // Awaited rather than left running, so that m_opening stays set until the approval and the
    // read after it have ended.
    co_await std::move(approving);
}

QCoro::Task<bool> PostVisitPanel::approveUnderKey(QString planId, QStringList attendanceIds)
{
    const QPointer<PostVisitPanel> self(this);
    // The attempt is the plan together with the chosen attendances. Plan 12 with attendances 3 and
    // 4, and plan 12 with only 3, are two different attempts.
    const PlanApproval attempt { planId, attendanceIds };
    try {
        // As in prepare(), the request starts under the guard and is awaited outside it.
        std::optional<QCoro::Task<bool>> approving;
        {
            const WriteActionGuard keys(m_approvalWrites.begin(attempt));
            approving.emplace(readProvider(postVisitHostsProvider).approveFillingPayments(this, planId, attendanceIds));
        }
        const bool approved = co_await std::move(*approving);
        // Returns what the host reported. `false` goes to runBusy as work given up, so no success
        // is announced. No member is read on this path, so the panel need not be alive.
        co_return approved;
    } catch (...) {
        if (self)
            m_approvalWrites.failed(attempt, std::current_exception());
        // Thrown on so that runBusy can show the error and end the busy state. Swallowed here, the
        // failure would look like an approval the user gave up.
        throw;
    }
}

QCoro::Task<> PostVisitPanel::sendContract(QJsonObject contract)
{
    const QPointer<PostVisitPanel> self(this);
    if (m_busy || m_opening)
        co_return;
    // Covers only the reading of the patient, before there is a dialog on screen. Without it, two
    // quick presses would open two dialogs.
    m_opening = true;
    QJsonObject patient;
    try {
        auto asked = readProvider(patientApiProvider).getPatient(m_patientId);
        auto awaitedPatient = co_await std::move(asked);
        patient = std::move(awaitedPatient);
    } catch (...) {
        if (self) {
            m_opening = false;
            AppNotice::error(
                this, errorNotice(QStringLiteral("Não consegui carregar o paciente"), std::current_exception()));
        }
        co_return;
    }
    if (!self)
        co_return;
    m_opening = false;
    const QString contractId = jsonIdAsString(contract.value(u"id")).value_or(QString());
    // The functions given to the dialog capture these copies and not `this`, so a request or a PDF
    // still running does not depend on the panel being alive.
    const QString patientId = m_patientId;
    const QString name = patient.value(u"full_name").toString();
    const QString title = contract.value(u"template_name").toString();
    // Left after a send whose answer was lost, the contract may be on its way: its card is read again.
    const auto lost = std::make_shared<bool>(false);
    ConfigureSendInputs inputs { .documentTitle = title.isEmpty() ? QStringLiteral("Contrato") : title,
        .patientName = name.isEmpty() ? QStringLiteral("Paciente") : name,
        .patientEmail = patient.value(u"email").toString(),
        .patientPhone = sendingPhone(patient),
        .sendLabel = QStringLiteral("Enviar para assinatura"),
        .channelsNote = QStringLiteral("O link de assinatura sai pelos canais configurados em Jurídico › Ajustes."),
        .requestPdf =
            [patientId, contractId] {
                return readProvider(patientContractApiProvider).getPatientContractPdf(patientId, contractId);
            },
        .chooseChannel = false,
        .send =
            [patientId, contractId, lost](ConfigureSendResult chosen) {
                return notingLostAnswer(
                    discardValue(readProvider(patientContractApiProvider)
                                     .sendPatientContract(patientId, contractId, chosen.whatsappInstanceId)),
                    lost);
            },
        .sendFailureText = QStringLiteral("Não consegui enviar o contrato.") };
    // The dialog does the sending itself by calling `send`. A result coming back therefore stands
    // for a contract that was sent, and no value for a dialog that was left.
    auto dialog = showConfigureSendDialog(this, std::move(inputs));
    const std::optional<ConfigureSendResult> chosen = co_await std::move(dialog);
    if (!self)
        co_return;
    // Leaving usually changes nothing and needs no new read. Only when a send lost its answer
    // along the way may the contract have a new status, which the card would not show without
    // reading again.
    if (!chosen) {
        if (*lost) {
            auto reload = load();
            co_await std::move(reload);
        }
        co_return;
    }
    AppNotice::success(this, QStringLiteral("Contrato enviado para assinatura."));
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> PostVisitPanel::editPrescription(QJsonObject prescription)
{
    const QPointer<PostVisitPanel> self(this);
    if (m_busy)
        co_return;
    // Decided from the prescription as it was before the edit, because the dialog returns how it
    // ended and not the saved document.
    const bool offerSign = offerSignAfterPrescriptionSave(prescription);
    auto edited = editPostVisitPrescription(this, m_patientId, prescription);
    const FormDialogEnd end = co_await std::move(edited);
    // Left without saving: the record is unchanged, so there is neither a notice nor a read.
    if (!self || end == FormDialogEnd::left)
        co_return;
    // Left after a lost answer the prescription may be changed: read again, without telling it saved.
    if (end == FormDialogEnd::unconfirmed) {
        auto reload = load();
        co_await std::move(reload);
        co_return;
    }
    // The notice stays for 8 seconds and can outlast the panel, so its action tests `self` first.
    // It carries the prescription from before the edit, which is enough here: signing and sending
    // read only its id, and the content is not sent from this copy.
    if (offerSign)
        AppNotice::success(this, QStringLiteral("Receita salva."),
            { .actionLabel = QStringLiteral("Assinar e enviar"),
                .onAction =
                    [self, prescription] {
                        if (self)
                            self->signAndSend({ prescription });
                    },
                .duration = std::chrono::seconds(8) });
    else
        AppNotice::success(this, QStringLiteral("Receita salva."));
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> PostVisitPanel::deletePrescription(QJsonObject prescription)
{
    const QPointer<PostVisitPanel> self(this);
    if (m_busy)
        co_return;
    const QString title = prescription.value(u"title").toString();
    auto asked = confirmAction(this,
        { .title = QStringLiteral("Excluir esta receita?"),
            .message = u'"' + (title.isEmpty() ? QStringLiteral("Receita") : title)
                + QStringLiteral("\" sai do Histórico do paciente."),
            .confirmLabel = QStringLiteral("Excluir"),
            .destructive = true });
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    // An id may come as a number or as text; the API call takes it as text, and an id that is
    // neither becomes empty.
    const QString id = jsonIdAsString(prescription.value(u"id")).value_or(QString());
    auto remove = readProvider(prescriptionApiProvider).deletePrescription(m_patientId, id);
    auto removed = finishedWrite(std::move(remove));
    // With readAgain, a deletion whose answer was lost is followed by a new read: the card goes if
    // the prescription is gone and stays if it is still there.
    auto removing = runBusy(std::move(removed), QStringLiteral("Receita excluída."),
        QStringLiteral("Não consegui excluir a receita."), AfterLostAnswer::readAgain);
    co_await std::move(removing);
}

// Signs the given prescriptions, reads the record again and then offers to send those that were
// signed. The read comes first so that the cards already show the signatures behind the sending
// dialog, and also when the user never sends.
QCoro::Task<> PostVisitPanel::signAndSend(JsonList prescriptions)
{
    const QPointer<PostVisitPanel> self(this);
    if (prescriptions.isEmpty() || m_busy || m_opening)
        co_return;
    // Holds from the press to the end of signing. signEach() sets m_busy only after the provider
    // is known and the local signature confirmed, and until then this flag alone turns away a
    // second press.
    m_opening = true;
    auto signedTask = signEach(prescriptions);
    const JsonList signedOnes = co_await std::move(signedTask);
    if (!self)
        co_return;
    m_opening = false;
    // signEach() turns the busy state on and leaves it so on every exit; it ends here. The panel
    // is then drawn by the read below.
    m_busy = false;
    auto reload = load();
    co_await std::move(reload);
    // Nothing signed means nothing to send. After a partial run the signed ones still go on: of
    // three prescriptions with the second refused, the first is offered for sending and the third
    // was not tried.
    if (!self || signedOnes.isEmpty())
        co_return;
    auto sending = sendSigned(signedOnes);
    co_await std::move(sending);
}

// Returns the prescriptions that were signed, in the order given, and stops at the first that
// fails. Failures are told here and not thrown, so the caller can go on with those already done.
QCoro::Task<JsonList> PostVisitPanel::signEach(JsonList prescriptions)
{
    const QPointer<PostVisitPanel> self(this);
    auto optionTask = cloudSignOption();
    const std::optional<CloudSignOption> cloud = co_await std::move(optionTask);
    if (!self)
        co_return {};
    // The local certificate is confirmed once for the whole list, and a refusal returns before the
    // panel turns busy. With a cloud provider the question comes inside the loop instead.
    if (!cloud) {
        auto confirm = showLocalA1SignDialog(this, prescriptionsTitle(int(prescriptions.size())));
        const bool confirmed = co_await std::move(confirm);
        if (!self || !confirmed)
            co_return {};
    }
    setBusy(true);
    JsonList signedOnes;
    SignatureApi& signatures = readProvider(signatureApiProvider);
    for (const QJsonObject& prescription : prescriptions) {
        const QString id = jsonIdAsString(prescription.value(u"id")).value_or(QString());
        try {
            if (cloud) {
                auto authorize = acquireCloudAuthorization(this, cloud->birdId);
                const std::optional<CloudAuthorization> authorization = co_await std::move(authorize);
                // No authorization ends the loop without an error notice. Prescriptions signed in
                // earlier rounds stay in the result, since their signatures stand.
                if (!self || !authorization)
                    break;
                if (cloud->birdId) {
                    auto sign = signatures.signPrescriptionBirdId(m_patientId, id);
                    co_await std::move(sign);
                } else {
                    auto sign = signatures.signPrescriptionVidaas(m_patientId, id);
                    co_await std::move(sign);
                }
            } else {
                auto sign = signatures.signPrescriptionLocal(m_patientId, id);
                co_await std::move(sign);
            }
            // Reached only when the service accepted the signature; a refusal jumps to the handler
            // below and leaves this prescription out.
            signedOnes.append(prescription);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (self)
                AppNotice::error(this,
                    failureBodyObject(failure).value(u"code").toString() == u"no_certificate_available"
                        ? QStringLiteral("Você não tem certificado A1 cadastrado. Assine pelo BirdID ou VIDaaS em "
                                         "Documentos › Prescrição › Histórico.")
                        : postVisitFailure(failure, QStringLiteral("Não consegui assinar a receita.")));
            // The rest is not tried after a failure, so a cause common to all of them, such as a
            // missing certificate, is told once and not once for each prescription.
            break;
        }
        // The next round reads m_patientId and uses the panel as the parent of a dialog, so the
        // loop may not go on without it.
        if (!self)
            break;
    }
    co_return signedOnes;
}

QCoro::Task<> PostVisitPanel::sendSigned(JsonList signedOnes)
{
    const QPointer<PostVisitPanel> self(this);
    QJsonObject patient;
    bool loaded = true;
    try {
        auto asked = readProvider(patientApiProvider).getPatient(m_patientId);
        auto awaitedPatient = co_await std::move(asked);
        patient = std::move(awaitedPatient);
    } catch (...) {
        loaded = false;
    }
    if (!self)
        co_return;
    // The signatures stand even though the patient could not be read, so this is told as
    // information and not as an error. Without the patient's name and contacts the dialog cannot
    // be filled in.
    if (!loaded) {
        AppNotice::info(this, QStringLiteral("Receitas assinadas. Envie pelo Histórico da Prescrição."));
        co_return;
    }
    const QString name = patient.value(u"full_name").toString();
    QStringList ids;
    for (const QJsonObject& prescription : signedOnes)
        ids.append(jsonIdAsString(prescription.value(u"id")).value_or(QString()));
    // Shared with the `send` function, so it lasts through repeated attempts in the same dialog.
    // It starts empty for each dialog: what was sent from an earlier one is not remembered.
    auto done = std::make_shared<QStringList>();
    ConfigureSendInputs inputs { .documentTitle = prescriptionsTitle(int(signedOnes.size())),
        .patientName = name.isEmpty() ? QStringLiteral("Paciente") : name,
        .patientEmail = patient.value(u"email").toString(),
        .patientPhone = sendingPhone(patient),
        .send = [patientId = m_patientId, ids, done](
                    ConfigureSendResult chosen) { return sendPrescriptions(patientId, ids, std::move(chosen), done); },
        .sendFailureText = QStringLiteral("Assinadas, mas o envio falhou. Envie pelo Histórico.") };
    auto dialog = showConfigureSendDialog(this, std::move(inputs));
    const std::optional<ConfigureSendResult> chosen = co_await std::move(dialog);
    // Leaving the dialog does not undo the signatures, and the record was read again before it
    // opened, so nothing more is needed.
    if (!self || !chosen)
        co_return;
    AppNotice::success(this,
        signedOnes.size() == 1 ? QStringLiteral("Receita assinada e enviada.")
                               : QStringLiteral("Receitas assinadas e enviadas."));
}

} // namespace oravela

#include "moc_post_visit_panel_view.cpp"
