/*
 * Runs the dialogs of the mentor link: asking for a code, signing the sharing terms with a face
 * photo, confirming an action on a link, and listing what the mentor published. Each is a
 * coroutine that builds an AppFormDialog and suspends until it closes. The two that write share
 * one path: the button starts SaveAction, the write's reply is kept in a shared object by
 * keepMentorReply(), and runMentorWriteDialog() turns the way the dialog closed into a
 * MentorDialogAnswer. Their errors are worded by mentorFailureText(), so a failed step can carry
 * its own sentence by throwing PlainFailure.
 */
#include "features/settings/widgets/mentor_link_dialogs.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/settings/models/mentor_link_rules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString faceRequired = QStringLiteral("A captura de face é obrigatória para assinar o termo do vínculo.");

// Plain text is forced because some of these texts come from the service: with Qt's automatic
// detection, one that looks like markup would be rendered instead of shown as written. The label
// has no parent until a caller or a layout gives it one.
QLabel* mentorText(const QString& text, const QString& role = {})
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// One line of the terms: a mark in its colour, then the text.
QWidget* mentorMarkedLine(const QString& icon, const QColor& color, const QString& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(line);
    mark->setPixmap(iconPixmap(icon, color, 18));
    // Aligned to the top so the mark stays beside the first line when the text wraps.
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = mentorText(text);
    label->setParent(line);
    row->addWidget(label, 1);
    return line;
}

// The photo, its upload and the agreement, in that order; a missing photo or a failed upload stop it with
// their own sentence.
QCoro::Task<QJsonObject> signMentorAgreement(
    QPointer<QWidget> context, MentorAgreementSend send, std::shared_ptr<QString> sentFace)
{
    // A retry sends the same agreement again: the photo already stored signs it.
    if (!sentFace->isEmpty()) {
        // Copied out first, so the call works on its own value while the coroutine is suspended.
        // This path opens no camera and uploads nothing.
        const QString faceId = *sentFace;
        co_return co_await send(faceId);
    }
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(context);
    const CameraPhoto photo = co_await std::move(capture);
    // The dialog may have been destroyed while the camera was open; the QPointer is then null and
    // nothing is uploaded or sent. A capture closed without a photo ends the same way.
    if (!photo.hasPhoto() || !context)
        throw PlainFailure(faceRequired);
    QString faceId;
    // Whatever goes wrong in the upload becomes one sentence for the user, and mentorFailureText()
    // passes it through unchanged. The try ends before send(), whose errors keep their own
    // wording.
    try {
        auto awaitedFaceId = co_await uploadStoredFileFromBytes(readProvider(fileApiProvider), photo.jpeg,
            QStringLiteral("assinatura_vinculo.jpg"), QStringLiteral("image/jpeg"),
            QStringLiteral("mentor_link_consent"));
        faceId = std::move(awaitedFaceId);
    } catch (...) {
        throw PlainFailure(QStringLiteral("Não foi possível enviar a captura de face. Tente novamente."));
    }
    *sentFace = faceId;
    // The id was stored in sentFace just before this call. If the send fails, the next attempt
    // finds it there and goes straight to sending; set after the call, it would be lost and the
    // user would need another photo.
    co_return co_await send(faceId);
}

// Turns a write that returns a reply into a task without a result, leaving the reply in the shared
// object. If the write throws, the exception leaves before the assignment: reply stays as it was
// and the caller sees the failure.
QCoro::Task<> keepMentorReply(QCoro::Task<QJsonObject> write, std::shared_ptr<QJsonObject> reply)
{
    auto awaitedReply = co_await std::move(write);
    *reply = std::move(awaitedReply);
}

// Runs the dialog; its reply as the save kept it, or, when cancelled, whether a write had failed first.
QCoro::Task<MentorDialogAnswer> runMentorWriteDialog(
    AppFormDialog* dialog, SaveAction* save, QString key, std::shared_ptr<QJsonObject> reply)
{
    // Shared between this coroutine and the slot, which runs while the coroutine is suspended in
    // the dialog. It is never set back: a failed write followed by Cancel gives no reply and true,
    // so the caller can tell it from a plain cancel. A failure followed by a successful retry
    // gives the reply and false.
    auto failed = std::make_shared<bool>(false);
    QObject::connect(save, &SaveAction::failed, dialog, [failed] { *failed = true; });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, key);
    if (!answer)
        co_return MentorDialogAnswer { std::nullopt, *failed };
    // A dialog closed with a JSON object answers with that object. Any other value counts as done,
    // and the reply kept by the write is used.
    if (answer->typeId() == QMetaType::QJsonObject)
        co_return MentorDialogAnswer { answer->toJsonObject(), false };
    co_return MentorDialogAnswer { *reply, false };
}

// Lays the terms out in reading order: what is shared, group by group, then the panel of what is
// never shared, then how to end the link, with the version of the terms. The lists come from the
// consent object; with an empty never_shared the panel still appears with its heading alone.
void addConsentTerms(AppFormDialog* dialog, const QJsonObject& consent)
{
    FormFieldGrid* body = dialog->fields();
    body->addFullWidthField(
        mentorText(QStringLiteral("Ao formar o vínculo, a mentoria passa a ver os números agregados do mês da sua "
                                  "clínica:")));
    for (const MentorScopeGroup& group : mentorScopeGroups(consent)) {
        body->addFullWidthField(mentorText(group.group, QStringLiteral("caption")));
        for (const QString& label : group.labels)
            body->addFullWidthField(mentorMarkedLine(QStringLiteral("check"), appColors().sage600, label));
    }
    auto* never = new QWidget;
    never->setObjectName(QStringLiteral("mentorNeverShared"));
    never->setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel by its object name, so the background and rounded corners do
    // not spread to the labels inside. It has to match the name set above. The styled background
    // attribute has Qt paint the sheet's background on a bare QWidget.
    never->setStyleSheet(QStringLiteral("#mentorNeverShared { background: %1; border-radius: 8px; }")
                             .arg(appColors().background.name()));
    auto* neverColumn = new QVBoxLayout(never);
    neverColumn->setContentsMargins(12, 12, 12, 12);
    QLabel* heading = mentorText(QStringLiteral("A mentoria nunca terá acesso a:"), QStringLiteral("subtitle"));
    heading->setParent(never);
    neverColumn->addWidget(heading);
    for (const QString& text : readTexts(consent, u"never_shared")) {
        QWidget* line = mentorMarkedLine(QStringLiteral("close"), appColors().danger, text);
        line->setParent(never);
        neverColumn->addWidget(line);
    }
    body->addFullWidthField(never);
    body->addFullWidthField(
        mentorText(QStringLiteral("Você pode romper o vínculo a qualquer momento nesta mesma tela. "
                                  "A mentoria perde o acesso imediatamente e é avisada. Termo versão ")
                + mentorTermsVersion(consent) + QStringLiteral("."),
            QStringLiteral("caption")));
}

} // namespace

// Rethrows the error to sort it by type: PlainFailure shows its own sentence, RequestFailure goes
// through messageFromError() with the fallback at hand, and anything else gives the fallback. The
// error must not be null, as std::rethrow_exception requires one.
QString mentorFailureText(std::exception_ptr error, const QString& fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const PlainFailure& failure) {
        return failure.userText();
    } catch (const RequestFailure&) {
        return messageFromError(error, fallback);
    } catch (...) {
    }
    return fallback;
}

// An empty result covers both a cancelled dialog and a blank code, so callers need one check. "
// MENTORIA2025 " comes back as "MENTORIA2025". Nothing here asks the service whether the code
// exists.
QCoro::Task<std::optional<QString>> askMentorLinkCode(QWidget* context)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Adicionar vínculo"), { .requestedWidth = 480 });
    dialog->setObjectName(QStringLiteral("mentorCodeDialog"));
    dialog->fields()->addFullWidthField(
        mentorText(QStringLiteral("Informe o código fornecido pela mentoria ou pelo parceiro. O vínculo fica ativo "
                                  "depois que a mentoria aprovar."),
            QStringLiteral("muted")));
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("mentorCode"));
    code->setPlaceholderText(QStringLiteral("Ex.: MENTORIA2025"));
    // A hint for on-screen keyboards and no filter: lower-case letters typed on a real keyboard
    // come back as typed.
    code->setInputMethodHints(Qt::ImhUppercaseOnly);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Código do vínculo"), code));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* next = makeFilledButton(QStringLiteral("Continuar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shared by the button and the Enter key, so both close the dialog with the same trimmed text.
    const auto finish = [dialog, code] { dialog->closeWith(code->text().trimmed()); };
    QObject::connect(next, &QPushButton::clicked, dialog, finish);
    QObject::connect(code, &QLineEdit::returnPressed, dialog, finish);
    dialog->setActions({ cancel, next });
    // Waits for the event loop to turn, when the dialog has been set up, before asking for focus.
    // With the edit as context, the call is dropped if the edit is gone by then.
    QTimer::singleShot(0, code, [code] { code->setFocus(Qt::OtherFocusReason); });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, mentorCodeDialogKey);
    if (!answer || answer->toString().trimmed().isEmpty())
        co_return std::nullopt;
    co_return answer->toString().trimmed();
}

// One dialog for two cases, told apart by mentorName: with a name the user accepts a mentor's
// request, without one the user asks for the link. The name changes the title and the failure
// sentence; terms, signing and answer are the same.
QCoro::Task<MentorDialogAnswer> showMentorConsentDialog(
    QWidget* context, QJsonObject consent, std::optional<QString> mentorName, MentorAgreementSend send)
{
    const QString title = mentorName ? *mentorName + QStringLiteral(" quer acessar seus números")
                                     : QStringLiteral("O que será compartilhado");
    auto* dialog = new AppFormDialog(context, title, { .requestedWidth = 560 });
    dialog->setObjectName(QStringLiteral("mentorConsentDialog"));
    addConsentTerms(dialog, consent);
    auto* agree = new QCheckBox(QStringLiteral("Li e concordo com o compartilhamento acima"));
    agree->setObjectName(QStringLiteral("mentorConsentAgree"));
    dialog->fields()->addFullWidthField(agree);
    dialog->fields()->addFullWidthField(mentorText(
        QStringLiteral("Ao continuar, você vai assinar o termo com uma captura de face para registro da autoria."),
        QStringLiteral("caption")));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* sign = makeFilledButton(QStringLiteral("Concordar e assinar"));
    sign->setObjectName(QStringLiteral("mentorConsentSign"));
    // Starts disabled because toggled is not emitted for the box's initial state. From then on the
    // button follows the box, and unticking it disables signing again.
    sign->setEnabled(false);
    QObject::connect(agree, &QCheckBox::toggled, sign, &QPushButton::setEnabled);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ cancel, sign });
    auto* save = new SaveAction(dialog, sign, QString());
    save->setFailureNoticeType(AppNoticeType::info);
    const QString fallback = mentorName ? QStringLiteral("Não foi possível aceitar o vínculo.")
                                        : QStringLiteral("Não foi possível solicitar o vínculo.");
    save->setFailureWording([fallback](std::exception_ptr error) { return mentorFailureText(error, fallback); });
    // Keeps the user from cancelling or withdrawing the tick while the photo and the agreement are
    // on their way.
    save->lockWhileSaving({ cancel, agree });
    auto reply = std::make_shared<QJsonObject>();
    // Lives as long as this dialog's save handler, so a retry in the same dialog reuses the
    // uploaded photo. Opening the dialog again starts with an empty id and asks for a new capture.
    auto sentFace = std::make_shared<QString>();
    QObject::connect(sign, &QPushButton::clicked, dialog, [dialog, save, send, reply, sentFace] {
        // Builds a new task for each attempt, as a coroutine task runs once. The attempts share
        // reply and sentFace, and the dialog is passed on as a QPointer because it can close while
        // the camera or the upload is pending.
        save->run([dialog, send, reply, sentFace] {
            return keepMentorReply(signMentorAgreement(QPointer<QWidget>(dialog), send, sentFace), reply);
        });
    });
    QCoro::Task<MentorDialogAnswer> shown = runMentorWriteDialog(dialog, save, mentorConsentDialogKey, reply);
    co_return co_await std::move(shown);
}

// The action supplies the texts, the request and whether to ask for a reason, so this function
// does not know which change it confirms. Cancelling, failing and succeeding are reported as in
// the consent dialog.
QCoro::Task<MentorDialogAnswer> showMentorLinkActionDialog(QWidget* context, MentorLinkAction action)
{
    auto* dialog = new AppFormDialog(context, action.title, { .requestedWidth = 480 });
    dialog->setObjectName(QStringLiteral("mentorActionDialog"));
    dialog->fields()->addFullWidthField(mentorText(action.message));
    // Stays null when the action asks for no reason; the lock list and the click handler below
    // both check it.
    QLineEdit* reason = nullptr;
    if (action.askReason) {
        reason = new QLineEdit;
        reason->setObjectName(QStringLiteral("mentorRevokeReason"));
        dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo (opcional)"), reason));
    }
    auto* back = makeTextButton(QStringLiteral("Voltar"));
    auto* confirm = makeFilledButton(action.confirmLabel);
    confirm->setObjectName(QStringLiteral("mentorActionConfirm"));
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ back, confirm });
    auto* save = new SaveAction(dialog, confirm, QString());
    save->setFailureNoticeType(AppNoticeType::info);
    save->setFailureWording(
        [fallback = action.fallback](std::exception_ptr error) { return mentorFailureText(error, fallback); });
    QList<QWidget*> locked { back };
    if (reason)
        locked.append(reason);
    save->lockWhileSaving(locked);
    auto reply = std::make_shared<QJsonObject>();
    QObject::connect(confirm, &QPushButton::clicked, dialog, [save, reason, send = action.send, reply] {
        // Read at the click, so a retry sends the text as it is by then. An empty field, one with
        // just spaces or no field at all sends no reason instead of an empty one.
        const QString typed = reason ? reason->text().trimmed() : QString();
        const std::optional<QString> given = typed.isEmpty() ? std::nullopt : std::optional(typed);
        save->run([send, given, reply] { return keepMentorReply(send(given), reply); });
    });
    QCoro::Task<MentorDialogAnswer> shown = runMentorWriteDialog(dialog, save, mentorActionDialogKey, reply);
    co_return co_await std::move(shown);
}

// Shows what it is given and writes nothing, so it needs no SaveAction and returns no answer.
QCoro::Task<> showMentorDeliverablesDialog(QWidget* context, QString mentorName, QJsonObject deliverables)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Entregáveis de ") + mentorName, { .requestedWidth = 560, .heightFraction = 0.7 });
    dialog->setObjectName(QStringLiteral("mentorDeliverablesDialog"));
    const JsonList folders = readList(deliverables, u"folders");
    // The sentence stands in for the list; the loop below then has nothing to add.
    if (folders.isEmpty()) {
        dialog->fields()->addFullWidthField(
            mentorText(QStringLiteral("A mentoria ainda não publicou entregáveis para o seu código.")));
    }
    for (const QJsonObject& folder : folders) {
        auto* heading = new QWidget;
        auto* row = new QHBoxLayout(heading);
        row->setContentsMargins(0, 8, 0, 0);
        auto* icon = new QLabel(heading);
        icon->setPixmap(iconPixmap(u"folder", appColors().inkSoft, 20));
        row->addWidget(icon);
        QLabel* name = mentorText(readText(folder, u"folder"), QStringLiteral("subtitle"));
        name->setParent(heading);
        row->addWidget(name, 1);
        // A folder without a stamp gets the badge "Mentoria".
        row->addWidget(
            new AppBadge(readText(folder, u"stamp", QStringLiteral("Mentoria")), BadgeTone::gold, QIcon(), heading));
        dialog->fields()->addFullWidthField(heading);
        for (const QJsonObject& item : readList(folder, u"items")) {
            // Title and kind are joined by a dot: "Guia" of kind "PDF" reads "Guia · PDF". The
            // left margin of 28 sets the items in past the folder's 20 pixel icon.
            QLabel* line = mentorText(readText(item, u"title") + QStringLiteral(" · ") + readText(item, u"kind_label"));
            line->setContentsMargins(28, 0, 0, 0);
            dialog->fields()->addFullWidthField(line);
        }
    }
    auto* close = makeFilledButton(QStringLiteral("Fechar"));
    // The value passed is not read: the function just resumes once the dialog has closed, by this
    // button or otherwise.
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setActions({ close });
    co_await runAppDialog(dialog, mentorDeliverablesDialogKey);
}

} // namespace oravela
