/*
 * Loads the signature from the user's profile, opens it in a rich-text editor and writes it back
 * as HTML. The controller and the editor exist only after a successful load; until then the dialog
 * shows a spinner or a failure page with a retry. The visible page and the state of the save
 * button both follow from the loading flag, the failure flag and the editor, so redraw() has to
 * run after any of them changes. The free function at the end opens the dialog and reports a
 * successful save on the widget behind it.
 */
#include "features/atendimento/widgets/email_signature_dialog.h"

#include "core/api/profile/profile_api.h"
#include "core/api/request_failure.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Page indexes of m_body. The first two pages are inserted by the constructor in this order; the
// editor's page is added by load(), so index 2 has no page before that.
enum SignatureFace { signatureLoading, signatureFailed, signatureEditor };

} // namespace

EmailSignatureDialog::EmailSignatureDialog(QWidget* parent)
    : AppFormDialog(parent, QStringLiteral("Minha assinatura de e-mail"), FormDialogSizing { .baseWidth = 620 })
    , m_body(new QStackedWidget(this))
    , m_warning(new QLabel(this))
    , m_save(makeFilledButton(QStringLiteral("Salvar"), this))
{
    setObjectName(QStringLiteral("emailSignatureDialog"));
    auto* intro = new QLabel(QStringLiteral("Vai no fim das suas respostas de e-mail."), this);
    fields()->addFullWidthField(intro);
    m_warning->setObjectName(QStringLiteral("emailSignatureWarning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    m_warning->setText(
        QStringLiteral("A assinatura salva não pôde ser lida. Ao salvar, ela será substituída pelo que estiver aqui."));
    m_warning->setVisible(false);
    fields()->addFullWidthField(m_warning);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(24, appColors().sage600, loading), 0, Qt::AlignCenter);
    loading->setMinimumHeight(80);
    m_body->insertWidget(signatureLoading, loading);
    auto* failed = new QWidget(m_body);
    auto* failedColumn = new QVBoxLayout(failed);
    auto* failedText = new QLabel(QStringLiteral("Não foi possível carregar a sua assinatura."), failed);
    failedText->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(failedText);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), failed);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    m_body->insertWidget(signatureFailed, failed);
    fields()->addFullWidthField(m_body);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* action = new SaveAction(this, m_save, QStringLiteral("Não foi possível salvar a assinatura"));
    action->setFailureWording([](std::exception_ptr error) {
        return requestFailureNotice(QStringLiteral("Não foi possível salvar a assinatura"), std::move(error));
    });
    // The HTML is taken when the button is pressed, so the editor is locked with the rest: text
    // typed during the save would not be part of what is stored.
    action->lockWhileSaving({ cancel, m_body });
    connect(action, &SaveAction::savingChanged, this,
        [this](bool saving) { m_save->setText(saving ? QStringLiteral("Salvando…") : QStringLiteral("Salvar")); });
    connect(m_save, &QPushButton::clicked, action, [this, action] {
        // There is no controller until a load has succeeded, and sending an empty text then would
        // wipe the stored signature.
        if (!m_controller)
            return;
        // An editor without content is sent as an empty string, not as the markup of an empty
        // document, so clearing the text clears the signature.
        const QString html = RichTextEditor::isEmptyController(*m_controller)
            ? QString()
            : RichTextEditor::htmlFromController(*m_controller);
        // The captured HTML is read only before the first wait, into a local of the coroutine, so
        // nothing after the wait depends on the lambda object.
        action->run([html]() -> QCoro::Task<> {
            const QJsonObject changes { { "signature_html", html } };
            QCoro::Task<QJsonObject> saving = readProvider(profileApiProvider).updateProfile(changes);
            co_await std::move(saving);
        });
    });
    setActions({ cancel, m_save });
    redraw();
    load();
}

// The editor is a child widget, which Qt would delete only in the base destructor, after the
// members and with them the controller are gone; hence the explicit delete. Both pointers are
// still null if no load succeeded, which the delete and the test allow for. The destructor has to
// be defined in this file, where the controller's type is complete.
EmailSignatureDialog::~EmailSignatureDialog()
{
    // The editor goes before the controller it reads.
    delete m_editor;
    if (m_controller)
        RichTextEditor::disposeController(*m_controller);
}

// Started by the constructor and by the retry button, whose page is visible only after a failure,
// so the dialog does not offer a second load while one runs or once the editor is up. Any error
// ends as an empty `profile` and leads to the failure page.
QCoro::Task<> EmailSignatureDialog::load()
{
    QPointer<EmailSignatureDialog> self(this);
    m_loading = true;
    m_failed = false;
    redraw();
    std::optional<QJsonObject> profile;
    try {
        QCoro::Task<QJsonObject> loading = readProvider(profileApiProvider).getProfile();
        auto awaitedProfile = co_await std::move(loading);
        profile = std::move(awaitedProfile);
    } catch (...) {
    }
    if (!self)
        co_return;
    m_loading = false;
    m_failed = !profile;
    if (profile) {
        // A missing user or field reads as an empty string, which opens an empty editor.
        const QString html = profile->value(u"user").toObject().value(u"signature_html").toString();
        // Through the sanitising reader only: what the service stored is outside input.
        // HTML the reader keeps nothing of would otherwise come back as its own markup in plain text.
        const QString trimmed = html.trimmed();
        const std::optional<QJsonArray> ops = RichTextEditor::opsFromStoredText(trimmed);
        const QJsonArray asText { QJsonObject { { QStringLiteral("insert"), QString(trimmed + u'\n') } } };
        // Text the reader cannot interpret as HTML comes back as one plain insert of itself,
        // ending in the newline that closes a rich-text document; `asText` is that same result
        // built by hand, so equality reveals the fallback. Plain text such as "Equipe" may match
        // it too, but does not look like HTML and stays editable. Only when both tests hold does
        // the editor start empty, with the warning shown.
        const bool unreadable = RichTextEditor::looksLikeHtml(trimmed) && ops == asText;
        m_controller = RichTextEditor::controllerFromHtmlOrText(unreadable ? QString() : html);
        m_warning->setVisible(unreadable);
        RichTextEditorOptions options;
        options.placeholder = QStringLiteral("Ex.: Atenciosamente, Equipe da Clínica…");
        options.minHeight = 140;
        // The editor gets a bare pointer while the dialog keeps ownership, so the controller has
        // to be set first and outlive it.
        m_editor = new RichTextEditor(m_controller.get(), options, m_body);
        m_editor->setObjectName(QStringLiteral("emailSignatureEditor"));
        m_body->insertWidget(signatureEditor, m_editor);
    }
    redraw();
}

// During a retry the failure flag is already cleared, so the spinner page returns. Saving is
// possible only with the editor in view.
void EmailSignatureDialog::redraw()
{
    const bool ready = !m_loading && !m_failed && m_editor;
    m_body->setCurrentIndex(ready ? signatureEditor : (m_failed ? signatureFailed : signatureLoading));
    m_save->setEnabled(ready);
}

// The widget behind may be destroyed while the dialog is open, so it is watched through a QPointer
// and `context` is not used after the wait. The dialog deletes itself on closing and must not be
// touched afterwards either. An empty result compares unequal to Accepted, so it brings no notice,
// just like a cancel.
QCoro::Task<> showEmailSignatureDialog(QWidget* context)
{
    QPointer<QWidget> host(context);
    auto* dialog = new EmailSignatureDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<int> result = co_await openDialog(dialog);
    if (host && result == QDialog::Accepted)
        AppNotice::success(host, QStringLiteral("Assinatura de e-mail salva."));
}

} // namespace oravela
