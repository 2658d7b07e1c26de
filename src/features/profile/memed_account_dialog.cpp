/*
 * Links the user's Memed account from a dialog and tells other code whether that can be offered.
 * The dialog reads the account status and the profile together, then shows one of four views;
 * linking first stores the form's values in the profile and then asks for the link. The coroutines
 * only change flags and texts and then call render(), which derives the whole display from them,
 * so a change shows once render() has run. Each one holds a QPointer to the dialog and checks it
 * after waiting, before touching a member, since the dialog can be destroyed meanwhile.
 */
#include "features/profile/memed_account_dialog.h"

#include "core/api/prescription/prescription_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/profile/models/profile_rules.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The values are positions in m_views: render() shows the widget whose index equals the view, so
// the constructor must add its widgets in this same order.
enum MemedView { memedLoadingView, memedFormView, memedLinkedView, memedUnconfiguredView };

const QString memedLinkFailedText = QStringLiteral("Não foi possível vincular a conta Memed.");

// Anything but an array gives an empty list. Items that are not strings are turned into text, so
// ["cpf", 7] becomes "cpf" and "7".
QStringList memedMissingOf(const QJsonValue& value)
{
    QStringList missing;
    for (const QJsonValue& item : value.toArray())
        missing.append(item.isString() ? item.toString() : item.toVariant().toString());
    return missing;
}

} // namespace

// Only an explicit false turns the offer off: an answer without "configured" counts as available,
// whereas load() needs an explicit true before it shows the form.
QCoro::Task<bool> MemedAvailability::check() const
{
    try {
        auto asked = readProvider(profileApiProvider).getMyMemedAccount();
        const QJsonObject status = co_await std::move(asked);
        co_return status.value(u"configured") != QJsonValue(false);
    } catch (...) {
        // Offered all the same: the prescription screen tells the reason when it is refused there.
        co_return true;
    }
}

// The scope goes unused because check() reads the profile API provider itself at each call.
const Provider<MemedAvailability> memedAvailableProvider { "memedAvailableProvider",
    [](ProviderScope&) { return std::make_unique<MemedAvailability>(); } };

MemedAccountDialog::MemedAccountDialog(QWidget* context, QStringList missingFields)
    : AppFormDialog(context, QStringLiteral("Vincular conta Memed"), Sizing { .requestedWidth = 560 })
    , m_missing(std::move(missingFields))
{
    setObjectName(QStringLiteral("memedAccountDialog"));
    auto* views = new QWidget;
    auto* viewColumn = new QVBoxLayout(views);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    auto* loading = new QWidget;
    loading->setFixedHeight(80);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new BusySpinner(28, appColors().sage700, loading), 0, Qt::AlignCenter);
    m_views = { loading, buildForm() };
    auto* linked = new QWidget;
    auto* linkedLayout = new QVBoxLayout(linked);
    linkedLayout->setContentsMargins(0, 0, 0, 0);
    auto* linkedLine = new QHBoxLayout;
    linkedLine->setSpacing(8);
    auto* mark = new QLabel(linked);
    mark->setObjectName(QStringLiteral("memedLinkedMark"));
    mark->setPixmap(iconPixmap(appIconName(AppIconKind::verified), appColors().success, 22));
    linkedLine->addWidget(mark, 0, Qt::AlignTop);
    linkedLine->addWidget(makeWrappedLabel(QStringLiteral("Sua conta Memed está vinculada. Ao prescrever, a receita "
                                                          "abre na Memed já no seu nome."),
                              linked),
        1, Qt::AlignTop);
    linkedLayout->addLayout(linkedLine);
    linkedLayout->addWidget(
        makeWrappedLabel(QStringLiteral("O acesso é reconhecido pelo CPF e pelo registro do "
                                        "conselho do seu perfil. Mudou algum deles? Vincule de novo."),
            linked, "caption"));
    m_views.append(linked);
    m_unconfiguredText = makeWrappedLabel(QString(), nullptr);
    m_views.append(m_unconfiguredText);
    // The views are made without a parent; adding them to the layout gives them to the container,
    // which then owns them.
    for (QWidget* each : std::as_const(m_views))
        viewColumn->addWidget(each);
    fields()->addFullWidthField(views);
    // Leaving mid-link would hide whether the account got linked.
    setLeaveGuard([this] { return !m_linking; }, {});
    // Drawn once before the requests start, so the dialog opens on its state while they run. The
    // task load() returns is not awaited; it deals with failed requests itself.
    render();
    load();
}

// Builds the fields empty and leaves their content to applyProfile(). The intro and the message
// get their texts from render().
QWidget* MemedAccountDialog::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    m_intro = makeWrappedLabel(QString(), form, "small");
    column->addWidget(m_intro);
    auto* grid = new FormFieldGrid(form);
    m_cpf = new QLineEdit;
    m_cpf->setObjectName(QStringLiteral("memedCpf"));
    m_cpf->setPlaceholderText(AppMasks::cpfPattern);
    installInputFormatter(m_cpf, AppMasks::newCpf());
    m_birthDate = new QLineEdit;
    m_birthDate->setObjectName(QStringLiteral("memedBirthDate"));
    m_birthDate->setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
    installInputFormatter(m_birthDate, AppMasks::newDate());
    grid->addFieldRow({ new AppFieldFrame(QStringLiteral("CPF"), m_cpf),
        new AppFieldFrame(QStringLiteral("Data de nascimento"), m_birthDate) });
    m_council = new QLineEdit;
    m_council->setObjectName(QStringLiteral("memedCouncil"));
    m_council->setPlaceholderText(QStringLiteral("Ex.: 123456/SP"));
    // Accepts letters without accents, digits, slash, hyphen, dot and space, so "123456/SP" can be
    // typed while "#" is blocked. The star lets the field be empty.
    m_council->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-zA-Z/\\- .]*")), m_council));
    m_specialty = new QLineEdit;
    m_specialty->setObjectName(QStringLiteral("memedSpecialty"));
    // Starts empty and is filled by loadSpecialties(); the completer reads this same model, so the
    // suggestions appear without rebuilding the field.
    m_specialties = new QStringListModel(this);
    auto* completer = new QCompleter(m_specialties, m_specialty);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, so "dont" finds "Ortodontia".
    completer->setFilterMode(Qt::MatchContains);
    m_specialty->setCompleter(completer);
    CompletionListPlacement::keepInView(completer);
    grid->addFieldRow({ new AppFieldFrame(QStringLiteral("Registro no conselho (com UF)"), m_council),
        new AppFieldFrame(QStringLiteral("Especialidade"), m_specialty) });
    column->addWidget(grid);
    m_messageLabel = makeWrappedLabel(QString(), form, "caption");
    column->addWidget(m_messageLabel);
    return form;
}

// Derives everything visible from the members and can be called at any time. It leaves the text in
// the four input fields alone, so a redraw does not lose what was typed.
void MemedAccountDialog::render()
{
    int view = memedLoadingView;
    // Loading comes before everything else, then a failed load or an inactive integration, then
    // linked or not. A failed load shares the unconfigured view, where m_message replaces the
    // default sentence and a retry button is added.
    if (!m_loading)
        view = (!m_configured || m_loadFailed) ? memedUnconfiguredView : (m_linked ? memedLinkedView : memedFormView);
    for (qsizetype index = 0; index < m_views.size(); ++index)
        m_views[index]->setVisible(index == view);
    // While the account is read the dialog holds only its spinner.
    dialogTitle()->setVisible(view != memedLoadingView);
    dialogTitle()->setText(view == memedFormView || view == memedLoadingView ? QStringLiteral("Vincular conta Memed")
                                                                             : QStringLiteral("Assinatura pela Memed"));
    m_intro->setText(m_missing.isEmpty()
            ? QStringLiteral("Confirme seus dados de prescritor e vincule a conta para assinar receitas pela Memed.")
            : QStringLiteral("Sua conta ainda não está vinculada. A Memed exige: ")
                + m_missing.join(QStringLiteral("; ")) + u'.');
    m_messageLabel->setText(m_message.value_or(QString()));
    m_messageLabel->setVisible(m_message.has_value());
    m_unconfiguredText->setText(
        m_message.value_or(QStringLiteral("A integração com a Memed não está ativa nesta clínica.")));
    // The hint to type freely shows only while there are no suggestions, which is why
    // loadSpecialties() redraws after filling the model.
    m_specialty->setPlaceholderText(
        m_specialties->rowCount() == 0 ? QStringLiteral("Digite a especialidade") : QString());
    // Locked during a link so that the fields keep showing the values being sent.
    for (QLineEdit* field : { m_cpf, m_birthDate, m_council, m_specialty })
        field->setEnabled(!m_linking);
    // The buttons are made anew at each call, so their labels and enabled state follow m_linking.
    // Closing answers true from the linked view and false from the form and the unconfigured view.
    QList<QPushButton*> actions;
    if (view == memedFormView) {
        auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
        auto* linkButton
            = makeFilledButton(m_linking ? QStringLiteral("Vinculando…") : QStringLiteral("Vincular conta"));
        cancel->setEnabled(!m_linking);
        linkButton->setEnabled(!m_linking);
        connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
        connect(linkButton, &QPushButton::clicked, this, [this] { link(); });
        actions = { cancel, linkButton };
    } else if (view == memedLinkedView) {
        auto* again = makeTextButton(QStringLiteral("Vincular de novo"));
        again->setEnabled(!m_linking);
        auto* done = makeFilledButton(QStringLiteral("Fechar"));
        done->setEnabled(!m_linking);
        connect(again, &QPushButton::clicked, this, [this] { link(); });
        connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
        actions = { again, done };
    } else if (view == memedUnconfiguredView) {
        auto* understood = makeFilledButton(QStringLiteral("Entendi"));
        connect(understood, &QPushButton::clicked, this, [this] { closeWith(false); });
        actions = { understood };
        if (m_loadFailed) {
            auto* again = makeTextButton(QStringLiteral("Tentar novamente"));
            connect(again, &QPushButton::clicked, this, &MemedAccountDialog::readAgain);
            actions.prepend(again);
        }
    }
    setActions(actions);
}

void MemedAccountDialog::applyProfile(const QJsonObject& user)
{
    setMaskedText(m_cpf, AppMasks::strip(readText(user, u"cpf")));
    setMaskedText(m_birthDate, isoDateToBrazilian(readOptionalText(user, u"birth_date")));
    m_council->setText(readText(user, u"council_registration"));
    m_specialty->setText(readText(user, u"specialty"));
}

// Fills the flags, the messages and the form from two answers, and treats a failure of either one
// as a failed load.
QCoro::Task<> MemedAccountDialog::load()
{
    const QPointer<MemedAccountDialog> self(this);
    try {
        // Both requests are started before the first wait, so they run side by side instead of one
        // after the other.
        auto statusTask = readProvider(profileApiProvider).getMyMemedAccount();
        auto profileTask = readProvider(profileApiProvider).getProfile();
        const QJsonObject status = co_await std::move(statusTask);
        const QJsonObject profile = co_await std::move(profileTask);
        if (!self)
            co_return;
        m_configured = status.value(u"configured") == QJsonValue(true);
        m_linked = status.value(u"linked") == QJsonValue(true);
        m_message = readOptionalText(status, u"message");
        // The service's current list takes the place of the one given to the constructor.
        m_missing = memedMissingOf(status.value(u"missing_fields"));
        applyProfile(profile.value(u"user").toObject());
    } catch (...) {
        if (!self)
            co_return;
        // Without the profile the form would send empty data over the stored one: no form then.
        m_message = QStringLiteral("Não foi possível consultar a Memed agora.");
        m_loadFailed = true;
    }
    // Reached after success and failure alike; until it is cleared render() stays on the spinner,
    // whatever the other flags say.
    m_loading = false;
    render();
    loadSpecialties();
}

// Puts the dialog back into its loading state before asking again. The old failure and its message
// are cleared first, or they would still count after a successful answer.
void MemedAccountDialog::readAgain()
{
    if (m_loading)
        return;
    m_loading = true;
    m_loadFailed = false;
    m_message.reset();
    render();
    load();
}

// Runs after the main load and separately from it, so a slow or failed list never holds back the
// form.
QCoro::Task<> MemedAccountDialog::loadSpecialties()
{
    const QPointer<MemedAccountDialog> self(this);
    try {
        auto asked = readProvider(prescriptionApiProvider).getMemedSpecialties();
        const QStringList specialties = co_await std::move(asked);
        if (!self)
            co_return;
        m_specialties->setStringList(specialties);
        render();
    } catch (...) {
        // Without the list the specialty is typed freely.
    }
}

// Used by the form and by "Vincular de novo" in the linked view; there the hidden fields, filled
// by applyProfile(), supply the values. A second call during a link returns at once.
QCoro::Task<> MemedAccountDialog::link()
{
    if (m_linking)
        co_return;
    const QString birthText = m_birthDate->text().trimmed();
    const std::optional<QString> birthDate = brazilianDateToIso(birthText);
    // An empty date is allowed and goes out as null; text that cannot be converted stops here,
    // before anything is locked or sent.
    if (!birthText.isEmpty() && !birthDate) {
        AppNotice::error(this, QStringLiteral("Data de nascimento inválida — use DD/MM/AAAA."));
        co_return;
    }
    const QPointer<MemedAccountDialog> self(this);
    m_linking = true;
    render();
    // Kept for the whole attempt, because the same values that begin it are handed to m_links
    // again if it fails.
    const QJsonObject changes { { "cpf", AppMasks::strip(m_cpf->text()) },
        { "birth_date", birthDate ? QJsonValue(*birthDate) : QJsonValue(QJsonValue::Null) },
        { "council_registration", m_council->text().trimmed() }, { "specialty", m_specialty->text().trimmed() } };
    try {
        // The optional lets the task outlive the inner block: the guard covers only the start of
        // the request and is gone before the wait.
        std::optional<QCoro::Task<QJsonObject>> update;
        {
            // The link sent after the update's answer belongs to the same try and keeps its key too.
            const WriteActionGuard keys(m_links.begin(changes));
            update.emplace(readProvider(profileApiProvider).updateProfile(changes));
        }
        co_await std::move(*update);
        // Asked only after the profile update has succeeded, as an exception there skips it. No
        // member is used here, so it goes out even if the dialog has been destroyed.
        auto linking = readProvider(profileApiProvider).linkMyMemedAccount();
        const QJsonObject reply = co_await std::move(linking);
        if (!self)
            co_return;
        m_linked = reply.value(u"linked") == QJsonValue(true);
        // Cleared before the dialog is redrawn or closed, since render() and the leave guard both
        // read it.
        m_linking = false;
        if (!m_linked) {
            // Only a confirmed link counts: the form stays with what the service still misses.
            m_missing = memedMissingOf(reply.value(u"missing_fields"));
            m_message = readOptionalText(reply, u"message");
            render();
            AppNotice::error(this, QStringLiteral("A Memed ainda não confirmou o vínculo."));
            co_return;
        }
        // Taken before closing, so the success notice appears on the parent and not on the dialog
        // that is going away.
        QWidget* context = parentWidget();
        closeWith(true);
        AppNotice::success(context, QStringLiteral("Conta Memed vinculada."));
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_links.failed(changes, error);
        // m_linked stays as it was, so a failed new link from the linked view returns to that
        // view, and one from the form to the form.
        m_linking = false;
        // A failure body without the list empties m_missing, and the intro goes back to its
        // general sentence.
        m_missing = memedMissingOf(failureBodyObject(error).value(u"missing_fields"));
        render();
        AppNotice::error(this, writeFailureText(error, memedLinkFailedText));
    }
}

// Gives true or false as the dialog was closed with, and nothing when it ended without an answer,
// so callers can tell a dismissal from a refusal.
QCoro::Task<std::optional<bool>> showMemedAccountDialog(QWidget* context, QStringList missingFields)
{
    auto* dialog = new MemedAccountDialog(context, std::move(missingFields));
    auto running = runAppDialog(dialog, MemedAccountDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_memed_account_dialog.cpp"
