/*
 * Signs a prescription or document with a local certificate or one of two cloud services, or asks
 * another professional to sign it. Each route refuses a record without an id or one already being
 * signed, holds a SigningMark while it works, and sends its write under an attempt key kept in
 * m_signs. A cloud signature comes in two parts: startCloudSign gets the authorization, then
 * finishCloudSign signs on its own while the caller holds a shared result. After an await the
 * object, its context or its state may be gone, so they are tested again before use. Success, or a
 * lost answer, leads to refreshAfterSignature.
 */
#include "features/patient_documents_panel/widgets/document_signing.h"

#include "core/api/request_failure.h"
#include "core/api/signature/signature_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/auth/cloud_authorization.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

const SignatureApi& signatures() { return readProvider(signatureApiProvider); }

// Gives an empty string when the record has no readable id. The signing routes take that as a
// reason to stop, since they have nothing to sign.
QString recordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// The signed file in the answer, read strictly: anything that is not clean Base64 is no file.
QByteArray signedPdfOf(const QJsonObject& reply)
{
    // A missing field also ends up here as empty text, so callers need only test the result for
    // emptiness.
    const QByteArray text = reply.value(u"signed_pdf_base64").toString().toLatin1();
    if (text.isEmpty())
        return {};
    // With this option one bad character rejects the whole text. "QUI=" gives the two bytes "AB",
    // while "QUI*" gives an empty array rather than a cut file.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// While it lives, its record counts as being signed.
class SigningMark
{
public:
    // The mark is set on construction and taken back in the destructor, so every return and every
    // exception of a signing coroutine ends it. It is a local of the coroutine and lives across
    // its awaits.
    SigningMark(DocumentsPanelState* state, QString id)
        : m_state(state)
        , m_id(std::move(id))
    {
        if (m_state)
            m_state->noteSigning(m_id, true);
    }
    ~SigningMark()
    {
        if (m_state)
            m_state->noteSigning(m_id, false);
    }
    // A copy would report the end of the signing a second time, while the original is still at
    // work.
    SigningMark(const SigningMark&) = delete;
    SigningMark& operator=(const SigningMark&) = delete;

private:
    // The panel state may be destroyed while a signature is waiting for its answer. The pointer
    // then turns null and the destructor does nothing.
    QPointer<DocumentsPanelState> m_state;
    QString m_id;
};

// What the requester chose. An empty note means none and is left out of the request by
// requestSignature.
struct Delegation
{
    qint64 signerId = 0;
    QString note;
};

using DelegationSend = std::function<QCoro::Task<QJsonObject>(Delegation)>;

// Keeps the service's answer for the caller, who reads it once the dialog closed.
QCoro::Task<> sendDelegation(
    DelegationSend send, Delegation delegation, std::shared_ptr<std::optional<QJsonObject>> reply)
{
    // The arguments are held by value because this coroutine goes on after the click handler that
    // started it has returned. If the request throws, the reply stays empty and the exception goes
    // on to the save action.
    QCoro::Task<QJsonObject> sending = send(delegation);
    QJsonObject answer = co_await std::move(sending);
    *reply = std::move(answer);
}

// The request dialog sends it itself and closes only once the service took it: a refusal keeps the signer
// and the note. Gives the service's answer; none when left. A choice answered in advance (a test's
// ModalAnswers) is sent here instead, its failure passed on.
QCoro::Task<std::optional<QJsonObject>> askDelegation(QWidget* context, JsonList signers, bool prescription,
    DelegationSend send, std::function<QString(std::exception_ptr)> refusalWording)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Solicitar assinatura"), FormDialogSizing { 760, 1100 });
    dialog->setObjectName(QStringLiteral("delegateSignatureDialog"));
    dialog->fields()->setTwoColumns(false);
    auto* note = new QLabel(
        QStringLiteral("O profissional recebe uma notificação para confirmar. Com aprovação automática, ")
        + (prescription ? QStringLiteral("a receita já sai assinada") : QStringLiteral("o documento já sai assinado"))
        + u'.');
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    dialog->fields()->addFullWidthField(note);
    auto* signer = new AppSelectField(QStringLiteral("Profissional"));
    QList<AppSelectOption> options;
    for (const QJsonObject& entry : signers) {
        const QString name = readText(entry, u"name");
        options.append(
            { jsonIdAsInt(entry.value(u"id")).value_or(0), name.isEmpty() ? QStringLiteral("Profissional") : name });
    }
    signer->setOptions(options);
    // Needs at least one option. delegate() turns an empty list of signers away before it calls
    // this.
    signer->setValue(options.first().value);
    // Remembers the last real choice apart from the field, and is shared by the two handlers
    // below.
    auto chosen = std::make_shared<QVariant>(options.first().value);
    QObject::connect(signer, &AppSelectField::valueChanged, dialog, [chosen, signer](const QVariant& value) {
        // A cleared field must not leave the request without a signer. If 7 was chosen and the
        // field reports null, the memory keeps 7 and the field is set back to it.
        if (!value.isNull())
            *chosen = value;
        signer->setValue(*chosen);
    });
    dialog->fields()->addFullWidthField(signer);
    auto* observation = new QLineEdit;
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), observation));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* request = makeFilledButton(QStringLiteral("Solicitar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* saving = new SaveAction(dialog, request, QString());
    // While a request runs, the choice and the note stay as they were sent, and the dialog cannot
    // be cancelled with its button.
    saving->lockWhileSaving({ cancel, signer, observation });
    saving->setFailureNoticeType(AppNoticeType::info);
    saving->setFailureWording(std::move(refusalWording));
    // Outlives the dialog: the click handler fills it and this coroutine reads it after the dialog
    // has closed.
    auto reply = std::make_shared<std::optional<QJsonObject>>();
    QObject::connect(request, &QPushButton::clicked, dialog, [saving, send, chosen, observation, reply] {
        // The choice and the trimmed note are taken at the click, so a new press after a refusal
        // sends what the fields hold then.
        const Delegation delegation { chosen->toLongLong(), observation->text().trimmed() };
        saving->run([send, delegation, reply] { return sendDelegation(send, delegation, reply); });
    });
    dialog->setActions({ cancel, request });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, DocumentSigning::delegateKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Looked at before the dialog's own result, because a stored reply proves that the request was
    // taken, however the dialog ended.
    if (*reply)
        co_return *reply;
    // With no reply, only a map counts as an answer given in advance. Anything else means the
    // dialog was left.
    if (!answer || answer->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = answer->toMap();
    // For example, signer_id 7 with the note " ok " is sent as signer 7 with "ok". No dialog
    // handles a failure on this route, so it goes up to delegate().
    QCoro::Task<QJsonObject> sending
        = send(Delegation { map.value("signer_id").toLongLong(), map.value("note").toString().trimmed() });
    auto answered = co_await std::move(sending);
    co_return answered;
}

} // namespace

// The context is also the QObject parent, so this object is destroyed with the widget whose
// dialogs and notices it shows.
DocumentSigning::DocumentSigning(QWidget* context, DocumentsPanelState* state)
    : QObject(context)
    , m_context(context)
    , m_state(state)
{
}

// Without a state the answer is false. The routes read this once, before their long waits, so that
// a panel switched to another kind meanwhile does not change which request is sent.
bool DocumentSigning::isPrescription() const { return m_state && m_state->isPrescription(); }

// Not just a wording helper: when the outcome is unknown the signature may have been made, so the
// panel is refreshed as after a success. Call it once per failure.
QString DocumentSigning::signFailureText(std::exception_ptr failure, const QString& refusal)
{
    // Must come before the next line, which moves the exception away.
    if (isOutcomeUnknown(failure))
        refreshAfterSignature();
    return writeFailureText(std::move(failure), refusal);
}

// The callback is optional, and without one a finished signature simply brings no refresh.
void DocumentSigning::refreshAfterSignature()
{
    if (m_refresh)
        m_refresh();
}

// No value means the question was left unanswered. That differs from SignPath::none, which is a
// real choice to go on without a signature.
QCoro::Task<std::optional<SignPath>> DocumentSigning::askSignPath()
{
    const bool prescription = isPrescription();
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceList(m_context,
        { { int(SignPath::self), AppIconKind::draw, QStringLiteral("Eu mesmo, agora"),
              QStringLiteral("Escolhe o certificado e assina na próxima tela.") },
            { int(SignPath::delegate), AppIconKind::personSearch,
                QStringLiteral("Solicitar assinatura de outro profissional"),
                QStringLiteral("O profissional recebe a solicitação e assina por você.") },
            { int(SignPath::none), AppIconKind::description, QStringLiteral("Sem assinatura"),
                prescription ? QStringLiteral("Só gera a receita.") : QStringLiteral("Só gera o documento.") } },
        prescription ? QStringLiteral("Quem assina a receita") : QStringLiteral("Quem assina o documento"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    // The options carry the enum values as integers, so the chosen one is turned back here.
    co_return SignPath(answer->toInt());
}

// Both reads start before the first wait, so a slow provider does not hold back the other.
// loadProvider handles its own read failures, so one provider failing does not keep the second
// from being awaited.
QCoro::Task<> DocumentSigning::loadCloudConfig()
{
    QCoro::Task<> vidaas = loadProvider(false);
    QCoro::Task<> birdId = loadProvider(true);
    co_await std::move(vidaas);
    co_await std::move(birdId);
}

// Reads one provider's configuration and turns it into availability. A failed read is not reported
// to the user here; it shows up as an unavailable provider when a signature is tried.
QCoro::Task<> DocumentSigning::loadProvider(bool birdId)
{
    const QPointer<DocumentSigning> self(this);
    std::optional<QJsonObject> config;
    bool forbidden = false;
    try {
        const auto read = [birdId] {
            if (birdId)
                return signatures().getBirdIdConfig();
            return signatures().getVidaasConfig();
        };
        QCoro::Task<QJsonObject> reading = read();
        auto awaitedConfig = co_await std::move(reading);
        config = std::move(awaitedConfig);
    } catch (const RequestFailure& failure) {
        // Only status 403 means that the user lacks the right. The distinction matters later, when
        // startCloudSign chooses between its two explanations.
        forbidden = failure.status() == 403;
    } catch (...) {
        // Any other failure leaves the provider unavailable too.
    }
    // This object is tested before its member is read, since both may have gone during the wait.
    if (!self || !m_state)
        co_return;
    (birdId ? m_birdIdConfig : m_vidaasConfig) = config;
    // Set when either provider answers so, and not taken back here when the other one succeeds.
    if (forbidden)
        m_state->setCloudSignForbidden();
    // A configuration alone is not enough: the flag must be present and true. A failed read leaves
    // no configuration and gives false.
    const bool available = config && config->value(u"pades_available").toBool(false);
    // The setter takes both providers at once, so the other one's current value is passed back
    // unchanged. If BirdID proves available while VIDaaS is not, the call is (false, true).
    m_state->setCloudAvailability(
        birdId ? m_state->vidaasAvailable() : available, birdId ? available : m_state->birdIdAvailable());
}

// The two kinds of certificate end at different moments. For a cloud service this returns once the
// signing has begun, with the result still pending; for any other kind it waits for the local
// signature, has nothing pending, and the flag tells whether it was signed.
QCoro::Task<SignStart> DocumentSigning::signWithCertificate(QString kind, QJsonObject record)
{
    if (kind == u"vidaas" || kind == u"birdid") {
        QCoro::Task<std::optional<SharedResult<bool>>> starting = startCloudSign(record, kind == u"birdid", false);
        std::optional<SharedResult<bool>> pending = co_await std::move(starting);
        // Read before the optional is moved into the result on the next line.
        const bool started = pending.has_value();
        co_return SignStart { std::move(pending), started };
    }
    QCoro::Task<bool> signing = signLocal(record, false);
    const bool signedNow = co_await std::move(signing);
    co_return SignStart { std::nullopt, signedNow };
}

// Confirms, signs, tells the user, and then shows the file if asked. True means the service
// accepted the signature, even if the panel closed before the answer could be shown.
QCoro::Task<bool> DocumentSigning::signLocal(QJsonObject record, bool previewSigned)
{
    const QPointer<DocumentSigning> self(this);
    const QString id = recordId(record);
    // A signature of this record under way: another press would sign it twice.
    if (id.isEmpty() || !m_state || m_state->isSigning(id))
        co_return false;
    // Held from before the confirmation dialog to the end, so a second press is refused while the
    // first is still being confirmed, not just while the request runs.
    const SigningMark mark(m_state, id);
    const bool prescription = isPrescription();
    const QString title = prescription         ? QStringLiteral("Receita")
        : readText(record, u"title").isEmpty() ? QStringLiteral("Documento")
                                               : readText(record, u"title");
    QCoro::Task<bool> confirming = showLocalA1SignDialog(m_context, title);
    const bool confirmed = co_await std::move(confirming);
    // The dialog may stay open for long, so all that is used below is tested again, not just the
    // answer.
    if (!confirmed || !self || !m_context || !m_state)
        co_return false;
    const std::optional<QString> printTemplate = m_state->printTemplateFor(id);
    // Names this exact signature. Record 12 with template 3 gives "a1:12:3" and without a template
    // "a1:12:", so another print template counts as another attempt.
    const QString attempt = QStringLiteral("a1:") + id + u':' + printTemplate.value_or(QString());
    QJsonObject reply;
    try {
        const QString patientId = m_state->inputs().patientId;
        const auto sign = [&] {
            // The guard lives only while the request is being started. It ends when the lambda
            // returns the task, so it does not cover other requests made during the wait.
            const WriteActionGuard keys(m_signs.begin(attempt));
            if (prescription)
                return signatures().signPrescriptionLocal(patientId, id, printTemplate);
            return signatures().signDocumentLocal(id, printTemplate);
        };
        QCoro::Task<QJsonObject> signing = sign();
        auto awaitedReply = co_await std::move(signing);
        reply = std::move(awaitedReply);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reports the failure under the same key as the start. The notice needs the context too,
        // but this record of the attempt does not.
        if (self)
            m_signs.failed(attempt, failure);
        if (self && m_context)
            AppNotice::info(m_context, signFailureText(failure, QStringLiteral("Falha ao assinar")));
        co_return false;
    }
    // The signature exists by now, so the result is true although there is nobody left to tell.
    if (!self || !m_context)
        co_return true;
    const QByteArray pdf = signedPdfOf(reply);
    AppNotice::info(m_context,
        prescription ? QStringLiteral("Receita assinada com certificado A1")
                     : QStringLiteral("Documento assinado com certificado A1"));
    // Comes before the preview, so the panel is already up to date while the user looks at the
    // file.
    refreshAfterSignature();
    // A reply without a readable file still counts as signed; only the preview is skipped.
    if (previewSigned && !pdf.isEmpty()) {
        QCoro::Task<> showing = showSignedPdf(pdf, record);
        co_await std::move(showing);
    }
    co_return true;
}

// Gives no value when nothing was started: no id, a signature under way, an unavailable provider
// or a refused authorization. Otherwise the shared result will tell how the signature ended.
QCoro::Task<std::optional<SharedResult<bool>>> DocumentSigning::startCloudSign(
    QJsonObject record, bool birdId, bool previewSigned)
{
    const QPointer<DocumentSigning> self(this);
    if (recordId(record).isEmpty() || !m_state || m_state->isSigning(recordId(record)))
        co_return std::nullopt;
    const SigningMark mark(m_state, recordId(record));
    const QString name = birdId ? QStringLiteral("BirdID") : QStringLiteral("VIDaaS");
    const bool available = birdId ? m_state->birdIdAvailable() : m_state->vidaasAvailable();
    if (!available) {
        // A missing right is something an administrator can grant, while a provider that is not
        // enabled calls for another certificate. The two cases get different advice for that
        // reason.
        if (m_state->cloudSignForbidden()) {
            AppNotice::info(m_context,
                QStringLiteral("Seu acesso não tem a marcação Assinaturas, por isso o ") + name
                    + QStringLiteral(" não abre. Quem administra a clínica marca em Configurações > Equipe > "
                                     "Profissionais > Acessos: Assinaturas (ver, inserir e editar)."));
        } else {
            AppNotice::info(m_context,
                QStringLiteral("O ") + name
                    + QStringLiteral(" ainda não está habilitado nesta instalação. Enquanto isso, assine com o "
                                     "certificado integrado ou com o arquivo A1."));
        }
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<CloudAuthorization>> authorizing = acquireCloudAuthorization(m_context, birdId);
    const std::optional<CloudAuthorization> authorization = co_await std::move(authorizing);
    // The authorization serves here as permission to go on. It is not handed to finishCloudSign,
    // whose requests carry only the record, the patient and the print template.
    if (!authorization || !self)
        co_return std::nullopt;
    // Turned off again at the end of finishCloudSign. A refused signature gets there as well,
    // because its failure is caught inside.
    if (m_busy)
        m_busy(true);
    // Deliberately not awaited: the task is already running, and wrapping it in a shared result
    // lets the caller go on and look at the outcome later.
    QCoro::Task<bool> finishing = finishCloudSign(self, record, birdId, previewSigned);
    SharedResult<bool> pending(std::move(finishing));
    co_return pending;
}

// Runs on after startCloudSign has returned, so it receives a guarded pointer and tests it after
// each wait. Up to the first wait it runs inside the call of startCloudSign, which has just tested
// the same pointer.
QCoro::Task<bool> DocumentSigning::finishCloudSign(
    QPointer<DocumentSigning> self, QJsonObject record, bool birdId, bool previewSigned)
{
    const QString id = recordId(record);
    // Taken while the mark of startCloudSign is still held, so this part does not ask isSigning,
    // which would refuse its own record. This mark then covers the request and the preview.
    const SigningMark mark(self->m_state, id);
    const bool prescription = self->isPrescription();
    // The patient, the template and the kind are fixed before the wait, so the request does not
    // depend on what the panel shows later.
    const QString patientId = self->m_state ? self->m_state->inputs().patientId : QString();
    const std::optional<QString> printTemplate = self->m_state ? self->m_state->printTemplateFor(id) : std::nullopt;
    const QString name = birdId ? QStringLiteral("BirdID") : QStringLiteral("VIDaaS");
    // The provider's name is part of the key, so trying BirdID after VIDaaS on the same record is
    // a new attempt. Record 12 without a template gives "BirdID:12:".
    const QString attempt = name + u':' + id + u':' + printTemplate.value_or(QString());
    QJsonObject reply;
    bool signedNow = false;
    try {
        const auto sign = [&] {
            // As in the local route, the guard covers the start of the request and not the wait
            // for its answer.
            const WriteActionGuard keys(self->m_signs.begin(attempt));
            if (prescription && birdId)
                return signatures().signPrescriptionBirdId(patientId, id, printTemplate);
            if (prescription)
                return signatures().signPrescriptionVidaas(patientId, id, printTemplate);
            if (birdId)
                return signatures().signDocumentBirdId(id, printTemplate);
            return signatures().signDocumentVidaas(id, printTemplate);
        };
        QCoro::Task<QJsonObject> signing = sign();
        auto awaitedReply = co_await std::move(signing);
        reply = std::move(awaitedReply);
        // Set only once the answer is in, and kept apart from whether the panel still exists, so
        // the caller learns the true outcome in both cases.
        signedNow = true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            self->m_signs.failed(attempt, failure);
        if (self && self->m_context) {
            // An unknown outcome also triggers a refresh inside signFailureText, as the signature
            // may exist in spite of the error.
            AppNotice::info(self->m_context,
                self->signFailureText(failure, QStringLiteral("Erro ao assinar documento com ") + name));
        }
    }
    if (signedNow && self && self->m_context) {
        const QString signer = readText(readMap(reply, u"signer_info"), u"name").trimmed();
        // The service's own message wins. Without one, a prescription signed through VIDaaS reads
        // "Receita assinada com VIDaaS", followed by " · " and the signer's name if the answer
        // gives it.
        QString notice = readText(reply, u"message");
        if (notice.isEmpty())
            notice
                = (prescription ? QStringLiteral("Receita assinada com ") : QStringLiteral("Documento assinado com "))
                + name;
        if (!signer.isEmpty())
            notice += QStringLiteral(" · ") + signer;
        AppNotice::success(self->m_context, notice);
        // Done before the preview is awaited, so the panel does not have to wait for it.
        self->refreshAfterSignature();
        const QByteArray pdf = signedPdfOf(reply);
        if (previewSigned && !pdf.isEmpty()) {
            QCoro::Task<> showing = self->showSignedPdf(pdf, record);
            co_await std::move(showing);
        }
    }
    // Reached after a success and after a refusal alike. With a preview, the busy state lasts
    // until that has finished.
    if (self && self->m_busy)
        self->m_busy(false);
    co_return signedNow;
}

// Loads the possible signers, lets the user pick one, and follows up on the answer. True means the
// request was taken, not that the record is signed: with automatic approval it may be signed at
// once, otherwise it waits for the professional.
QCoro::Task<bool> DocumentSigning::delegate(QJsonObject record, bool previewSigned)
{
    const QPointer<DocumentSigning> self(this);
    const QString id = recordId(record);
    if (id.isEmpty() || !m_state || m_state->isSigning(id))
        co_return false;
    // Covers the loading of the signers and the dialog as well, so the other routes refuse this
    // record until the request has ended.
    const SigningMark mark(m_state, id);
    const bool prescription = isPrescription();
    const QString patientId = m_state->inputs().patientId;
    JsonList signers;
    try {
        const auto read = [&] {
            if (prescription)
                return signatures().getPrescriptionSigners(patientId, id);
            return signatures().getDocumentSigners(id);
        };
        QCoro::Task<JsonList> reading = read();
        auto awaitedSigners = co_await std::move(reading);
        signers = std::move(awaitedSigners);
    } catch (...) {
        if (self && m_context)
            AppNotice::error(m_context, QStringLiteral("Não foi possível carregar os profissionais."));
        co_return false;
    }
    if (!self || !m_context)
        co_return false;
    // Also a precondition of askDelegation, which preselects the first signer.
    if (signers.isEmpty()) {
        AppNotice::info(m_context,
            QStringLiteral(
                "Nenhum profissional com certificado e delegação ativada. O profissional ativa em Meu perfil → "
                "Delegação de assinatura."));
        co_return false;
    }
    // Leaves only the signer and the note open, so the dialog can send again after a refusal
    // without knowing about records or patients.
    const auto send = [this, id, patientId, prescription](Delegation delegation) {
        return requestSignature(id, patientId, prescription, delegation.signerId, delegation.note);
    };
    // Uses the plain wording and not signFailureText, because requestSignature already refreshes
    // the panel when an outcome is unknown. Going through signFailureText would refresh twice.
    const auto refusal = [](std::exception_ptr failure) {
        return writeFailureText(std::move(failure), QStringLiteral("Falha ao solicitar"));
    };
    QJsonObject reply;
    try {
        QCoro::Task<std::optional<QJsonObject>> asking = askDelegation(m_context, signers, prescription, send, refusal);
        std::optional<QJsonObject> answered = co_await std::move(asking);
        if (!answered || !self || !m_context)
            co_return false;
        reply = std::move(*answered);
    } catch (...) {
        // Reached by a failure that askDelegation passes on, as on its route without a dialog
        // request. A refusal inside the dialog is worded there and leaves it open.
        if (self && m_context)
            AppNotice::info(m_context, refusal(std::current_exception()));
        co_return false;
    }
    if (!self || !m_context)
        co_return true;
    const QString message = readText(reply, u"message");
    AppNotice::info(m_context, message.isEmpty() ? QStringLiteral("Solicitação enviada.") : message);
    const QJsonObject request = readMap(reply, u"request");
    const QString requestId = jsonIdAsString(request.value(u"id")).value_or(QString());
    // The status "signed" means automatic approval has produced a file already. With any other
    // status, or without a request id, there is nothing to fetch yet.
    if (readText(request, u"status") == u"signed" && !requestId.isEmpty()) {
        try {
            const auto read = [&] {
                if (prescription)
                    return signatures().getSignedPrescriptionPdf(requestId);
                return signatures().getSignedDocumentPdf(requestId);
            };
            QCoro::Task<QByteArray> reading = read();
            const QByteArray pdf = co_await std::move(reading);
            // Both the object and the file are tested: the panel may have closed during the
            // download, and an empty answer is not worth a preview.
            if (self && previewSigned && !pdf.isEmpty()) {
                QCoro::Task<> showing = showSignedPdf(pdf, record);
                co_await std::move(showing);
            }
        } catch (...) {
            // The signature was made; only its preview is missing.
        }
        // Outside the try block, so the panel shows the new signature even when its file could not
        // be read.
        if (self)
            refreshAfterSignature();
    }
    // Done for documents only, and also for a request that is still waiting. The result is
    // ignored, since the request itself has succeeded.
    if (!prescription && self && m_reloadLibrary) {
        QCoro::Task<bool> reloading = m_reloadLibrary();
        co_await std::move(reloading);
    }
    co_return true;
}

// Sends one request and keeps account of its failure, then throws it on, so the dialog can show
// the reason and keep its fields.
QCoro::Task<QJsonObject> DocumentSigning::requestSignature(
    QString id, QString patientId, bool prescription, qint64 signerId, QString note)
{
    const QPointer<DocumentSigning> self(this);
    const std::optional<QString> sentNote = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    // Signer and note belong to the key. Record 12, signer 7 and the note "ok" give
    // "delegate:12:7:ok"; with another note or another signer the next press is a new attempt.
    const QString attempt = QStringLiteral("delegate:") + id + u':' + QString::number(signerId) + u':' + note;
    try {
        const auto request = [&] {
            const WriteActionGuard keys(m_signs.begin(attempt));
            if (prescription)
                return signatures().requestPrescriptionSignature(patientId, id, signerId, sentNote);
            return signatures().requestDocumentSignature(id, signerId, sentNote);
        };
        QCoro::Task<QJsonObject> requesting = request();
        QJsonObject reply = co_await std::move(requesting);
        co_return reply;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            m_signs.failed(attempt, failure);
            // A lost answer may hide a request made: the history is read again.
            if (isOutcomeUnknown(failure))
                refreshAfterSignature();
        }
        // Rethrown even when the object is gone, because the caller must not take a failed request
        // for an answer.
        throw;
    }
}

// Opens the preview of a signed file. The side panel is added only for a record with an id and
// with the right to create; otherwise the function stays empty and the preview comes without it.
QCoro::Task<> DocumentSigning::showSignedPdf(QByteArray pdf, QJsonObject record)
{
    if (!m_state || !m_context)
        co_return;
    const bool prescription = isPrescription();
    const QString title = document_kind::fileTitle(record, prescription);
    const QString id = recordId(record);
    const QString patientName = m_state->patientFileName();
    std::function<QWidget*(const PrintPreviewFileActions&)> side;
    if (!id.isEmpty() && m_state->inputs().canCreate) {
        // A copy of the panel's values, so adding the document's title here does not change the
        // panel's own set.
        VariableValues tokens = m_state->tokens();
        tokens.insert(QStringLiteral("titulo_documento"), title);
        const QString patientId = m_state->inputs().patientId;
        // Everything is captured by value and nothing refers to this object, so the preview can
        // build its side panel later without depending on it. Print and save come from the preview
        // itself.
        side = [patientId, id, prescription, title, tokens](const PrintPreviewFileActions& actions) -> QWidget* {
            return new ReadyDocSidePanel(
                { patientId, id, prescription, actions.print, actions.save, title, tokens, {} });
        };
    }
    // An empty patient name is passed as no value, so the preview can tell that there is none.
    QCoro::Task<> showing = DocumentPrintPreviewDialog::showSigned(m_context, pdf,
        patientName.isEmpty() ? std::nullopt : std::optional<QString>(patientName), side, title,
        document_kind::documentDay(record, prescription));
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_document_signing.cpp"
