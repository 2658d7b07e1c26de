/*
 * Lets the user pick a published form, creates the patient's link to it and sends it out by print,
 * browser, clipboard or WhatsApp. Two loads drive the dialog: the list of forms (m_forms) and the
 * link with its preview (m_link). Their results, and the m_delivering flag, reach the widgets
 * through redraw(). Choosing a form goes through generateLink(), which drops the old link before
 * asking for a new one. Print, copy and WhatsApp take the flag with beginDelivery() and must give
 * it back with endDelivery(), or their buttons stay disabled.
 */
#include "features/patient_record/widgets/send_form_dialog.h"

#include "core/api/marketing/marketing_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/config/build_config.h"
#include "core/desktop/service_link.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_record/models/send_form_rules.h"
#include "features/patient_record/widgets/ask_whatsapp_number_dialog.h"
#include "features/patient_record/widgets/form_preview_card.h"
#include "features/patient_record/widgets/form_preview_placeholder.h"
#include "features/whatsapp/whatsapp_deep_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The child moves into the new box, so `parent` owns the box and the box owns the child.
QWidget* sendFormCentred(QWidget* child, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    child->setParent(box);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return box;
}

// Both requests leave at once; a failed full form only leaves the preview shorter.
QCoro::Task<SendFormLink> loadSendFormLink(QString patientId, QString formId)
{
    // A QCoro task runs as soon as it is created, so both requests are under way before the first
    // co_await. The ids are taken by value because the coroutine outlives the caller's call.
    QCoro::Task<QJsonObject> linkTask = readProvider(patientRecordApiProvider).createPatientFormLink(patientId, formId);
    QCoro::Task<QJsonObject> formTask = readProvider(marketingApiProvider).getMarketingForm(formId);
    SendFormLink answer;
    std::exception_ptr linkFailure;
    try {
        auto awaitedLink = co_await std::move(linkTask);
        answer.link = std::move(awaitedLink);
    } catch (...) {
        // The failure is held back until the form request has also been awaited, then thrown again
        // below for the caller to report.
        linkFailure = std::current_exception();
    }
    try {
        const QJsonObject reply = co_await std::move(formTask);
        // A reply without a form object leaves answer.form empty, just as a failed request does.
        if (reply.value(u"form").isObject())
            answer.form = reply.value(u"form").toObject();
    } catch (...) {
        // Without the full form the preview says so; the link is still usable.
    }
    if (linkFailure)
        std::rethrow_exception(linkFailure);
    co_return answer;
}

} // namespace

// The width class is read once, at construction, and decides where the buttons live; resizing the
// window later does not change the layout.
SendFormDialog::SendFormDialog(QWidget* context, QString patientId, std::optional<QString> formId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
    , m_selectedId(formId)
    , m_wide(AppBreakpoints::isWide(context))
{
    const QString title = QStringLiteral("Enviar formulário ao paciente");
    setObjectName(QStringLiteral("sendFormDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, m_wide ? 920 : 560)));
    const QWidget* window = context ? context->window() : nullptr;
    // Three quarters of the window's height but at least 480: a window of 1000 gives 750, one of
    // 600 would give 450 and gets 480. Without a window, 800 is assumed and the dialog is 600
    // high.
    setFixedHeight(std::max(480, int((window ? window->height() : 800) * 0.75)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title, this));
    // The order of the pages matters, as redraw() picks them by index: 0 is the spinner, 1 the
    // load error, 2 the content.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(sendFormCentred(new BusySpinner(28, appColors().sage600), m_pages));
    m_loadErrorLabel = new QLabel(m_pages);
    m_loadErrorLabel->setAlignment(Qt::AlignCenter);
    m_loadErrorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    m_pages->addWidget(m_loadErrorLabel);
    m_pages->addWidget(buildContent());
    column->addWidget(m_pages, 1);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    QList<QPushButton*> actions { cancel };
    // These buttons are made by buildContent(), so the action row has to be built after it. In the
    // wide layout they stay in the left column.
    if (!m_wide)
        actions << m_print << m_open << m_copy << m_whatsapp;
    column->addWidget(new DialogActions(actions, this));
    // The ways to send were made in the content and moved under the actions: Tab takes them in their row.
    chainTabOrder(QList<QWidget*>(actions.begin(), actions.end()));
    loadForms();
    // A form given by the caller gets its link at once, without waiting for the list of forms.
    if (formId)
        generateLink(*formId);
    redraw();
}

QWidget* SendFormDialog::buildContent()
{
    auto* content = new QWidget(m_pages);
    // The two layout classes have no common type for the conditional, so one side is cast to their
    // base.
    QBoxLayout* row = m_wide ? static_cast<QBoxLayout*>(new QHBoxLayout(content)) : new QVBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_wide ? 16 : 12);
    auto* left = new QWidget(content);
    if (m_wide)
        left->setFixedWidth(300);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, m_wide ? 12 : 0, 0, 0);
    column->setSpacing(8);
    m_selector = new AppSelectField(QStringLiteral("Formulário"), left);
    m_selector->setObjectName(QStringLiteral("sendFormSelector"));
    m_selector->setPlaceholder(QStringLiteral("Escolha um formulário publicado"));
    // Its box grows with its content, so the column's free height would be shared with it: it keeps its own.
    m_selector->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AppSelectManage manage;
    manage.label = QStringLiteral("Gerenciar formulários");
    // Without the write permission the entry that leads to the settings page is disabled.
    manage.enabled = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("marketing.write"));
    manage.onTap = [this] { manageForms(); };
    m_selector->setManage(manage);
    // Only a real change asks for a link, so picking the current form again sends no request. With
    // nothing selected yet, m_selectedId is empty and differs from every value.
    connect(m_selector, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isValid() && !value.isNull() && value.toString() != m_selectedId)
            generateLink(value.toString());
    });
    column->addWidget(m_selector);
    m_noForms = new QLabel(QStringLiteral("Nenhum formulário publicado ainda"), left);
    m_noForms->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noForms);
    column->addSpacing(8);
    m_print = makeOutlinedButton(QStringLiteral("Imprimir"), left);
    m_open = makeOutlinedButton(QStringLiteral("Abrir formulário"), left);
    m_copy = makeOutlinedButton(QStringLiteral("Copiar link"), left);
    m_whatsapp = makeFilledButton(QStringLiteral("WhatsApp"), left);
    connect(m_print, &QPushButton::clicked, this, &SendFormDialog::printForm);
    connect(m_open, &QPushButton::clicked, this, &SendFormDialog::openForm);
    connect(m_copy, &QPushButton::clicked, this, &SendFormDialog::copyLink);
    connect(m_whatsapp, &QPushButton::clicked, this, &SendFormDialog::openWhatsapp);
    const QColor outlinedIcon = currentAccent().primary;
    m_print->setIcon(themedIcon(u"print", outlinedIcon));
    m_open->setIcon(themedIcon(u"open_in_new", outlinedIcon));
    m_copy->setIcon(themedIcon(u"link", outlinedIcon));
    // The registry has no WhatsApp mark: the chat bubble stands for it, as on the patient tiles.
    m_whatsapp->setIcon(themedIcon(u"chat", Qt::white));
    // In the compact layout the buttons are left out of this column; the constructor puts them in
    // the action row.
    if (m_wide) {
        for (QPushButton* button : { m_print, m_open, m_copy, m_whatsapp })
            column->addWidget(button);
        column->addStretch();
    }
    row->addWidget(left);
    m_preview = new QWidget(content);
    // The layout belongs to m_preview, and redrawPreview() adds each new preview to it.
    auto* previewLayout = new QVBoxLayout(m_preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_preview, 1);
    if (m_wide)
        return content;
    // The compact form grows with its preview: the content scrolls above the actions.
    auto* scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("sendFormCompactScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

void SendFormDialog::loadForms()
{
    // The optional lets the task outlive the inner block, which limits the guard to the moment the
    // request is started. The other guarded requests here follow the same pattern.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(marketingApiProvider).getMarketingForms());
    }
    // The exception goes unused because redraw() reads the failure from the status of m_forms.
    loadInto(this, m_forms, std::move(*task), [this](std::exception_ptr) { redraw(); });
}

// Forms are built on the settings page; once the user comes back from it the list may have changed.
void SendFormDialog::manageForms()
{
    AppRouter& router = readProvider(appRouterProvider);
    router.push(QStringLiteral("/configuracoes?tab=formularios"));
    // The watcher is the connection's context, so deleting it ends the connection after one
    // return. As a child of the dialog it also goes when the dialog does.
    auto* watch = new QObject(this);
    connect(&router, &AppRouter::currentChanged, watch, [this, watch, &router] {
        // Moves within the settings page are ignored; the first location outside it triggers the
        // reload.
        if (router.current().location().startsWith(u"/configuracoes"))
            return;
        // Deleted later and not at once, because the handler running here belongs to its
        // connection.
        watch->deleteLater();
        loadForms();
    });
}

void SendFormDialog::generateLink(const QString& formId)
{
    // The choice is stored before the request, so the redraw at the end already shows the new form
    // as selected, with a spinner and no link to send.
    m_selectedId = formId;
    // The link of an earlier choice leaves with it: the buttons wait for the new one.
    m_link.reset();
    std::optional<QCoro::Task<SendFormLink>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadSendFormLink(m_patientId, formId));
    }
    // Answers for a form the user has since replaced are dropped: only the last choice fills the dialog.
    loadInto(this, m_link, std::move(*task), [this](std::exception_ptr error) {
        // A failure leaves the form selected but without a link, so opening, copying and WhatsApp
        // stay disabled while printing can still be used.
        if (error)
            AppNotice::error(this, QStringLiteral("Erro ao gerar o link do formulário."));
        redraw();
    });
    redraw();
}

std::optional<QJsonObject> SendFormDialog::link() const
{
    // Empty while a link is being made and after a failure; hasValue() is tested first because
    // value() is dereferenced.
    return m_link.hasValue() ? m_link.value()->link : std::nullopt;
}

// Gives an empty list until the forms have loaded, so callers need no check of their own.
JsonList SendFormDialog::publishedForms() const { return sendFormPublished(m_forms.value().value_or(JsonList {})); }

// Can be empty while m_selectedId is set: the list may not have arrived yet, or the form given by
// the caller may not be among the published ones.
std::optional<QJsonObject> SendFormDialog::selectedForm() const
{
    for (const QJsonObject& form : publishedForms()) {
        if (m_selectedId && jsonIdAsString(form.value(u"id")) == m_selectedId)
            return form;
    }
    return std::nullopt;
}

// An empty string when there is no link.
QString SendFormDialog::url() const
{
    const std::optional<QJsonObject> shown = link();
    return shown ? shown->value(u"url").toString() : QString();
}

void SendFormDialog::redraw()
{
    // The error page shows only when no list was ever held; if a reload fails while an earlier
    // list is still there, that list stays in use.
    const bool failed = !m_forms.hasValue() && m_forms.status() == LoadStatus::failed;
    m_pages->setCurrentIndex(loading() ? 0 : failed ? 1 : 2);
    m_loadErrorLabel->setText(failed ? QStringLiteral("Não foi possível carregar os formulários.") : QString());
    const JsonList forms = publishedForms();
    QList<AppSelectOption> options;
    for (const QJsonObject& form : forms)
        options.append({ jsonIdAsString(form.value(u"id")).value_or(QString()), form.value(u"name").toString() });
    // Setting the value below could report a change, and that handler would start a new link from
    // inside the redraw. The blocker lasts to the end of this function.
    const QSignalBlocker quiet(m_selector);
    m_selector->setOptions(options);
    // Reading *m_selectedId is valid here, since selectedForm() finds a form only when an id is
    // set.
    m_selector->setValue(selectedForm() ? QVariant(*m_selectedId) : QVariant());
    m_noForms->setVisible(forms.isEmpty());
    // Printing goes by the form's slug and needs no link. Opening needs the link but records no
    // delivery, so it stays enabled while one is running.
    m_print->setEnabled(selectedForm().has_value() && !m_delivering);
    m_open->setEnabled(link().has_value());
    for (QPushButton* button : { m_copy, m_whatsapp })
        button->setEnabled(link().has_value() && !m_delivering);
    redrawPreview();
}

void SendFormDialog::redrawPreview()
{
    // The old preview goes before its successor is added. Only direct children are listed, as each
    // deletes its own descendants.
    qDeleteAll(m_preview->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    QWidget* shown = nullptr;
    const std::optional<QJsonObject> detail = m_link.hasValue() ? m_link.value()->form : std::nullopt;
    if (generating()) {
        shown = sendFormCentred(new BusySpinner(28, appColors().sage600), m_preview);
    } else if (!link() && !m_wide) {
        // The compact form shows the preview only once there is a link to preview.
        return;
    } else if (!link()) {
        shown = new FormPreviewPlaceholder(QStringLiteral("Escolha um formulário para ver a prévia."), m_preview);
    } else {
        // Without the full form the card is given the shorter entry from the list, and the second
        // argument tells it so.
        shown = new FormPreviewCard(detail ? detail : selectedForm(), !detail, m_wide, m_preview);
    }
    m_preview->layout()->addWidget(shown);
    // A layout only shows a new child after the event loop comes round; the preview shows at once.
    shown->show();
    // A new preview's scroller is read where it stands, not after the dialog's actions.
    keepTabStopsInPlace(m_preview);
}

QCoro::Task<> SendFormDialog::registerDelivery(QString channel)
{
    // With no form chosen there is nothing to record, and the task ends at once.
    if (!m_selectedId)
        co_return;
    try {
        auto task = readProvider(patientRecordApiProvider).registerFormDelivery(m_patientId, channel, *m_selectedId);
        co_await std::move(task);
    } catch (...) {
        // The report only feeds the sends list; the user's delivery goes on regardless.
    }
}

// Allows one delivery at a time: false means another is running and the caller must stop. After
// true, the caller has to reach endDelivery() on every path.
bool SendFormDialog::beginDelivery()
{
    if (m_delivering)
        return false;
    m_delivering = true;
    redraw();
    return true;
}

void SendFormDialog::endDelivery()
{
    m_delivering = false;
    redraw();
}

void SendFormDialog::printForm()
{
    const std::optional<QJsonObject> form = selectedForm();
    const QString slug = form ? form->value(u"public_slug").toString() : QString();
    // The slug is tested first, so a form without one returns before the flag is taken and the
    // buttons are not left disabled.
    if (slug.isEmpty() || !beginDelivery())
        return;
    // registerDelivery() swallows its own failures, so the print page opens whether or not the
    // delivery was recorded.
    whileAlive(this, registerDelivery(QStringLiteral("print")), [this, slug] {
        endDelivery();
        if (!openServiceLink(sendFormPrintAddress(BuildConfig::apiOrigin(), slug)))
            AppNotice::error(this, QStringLiteral("Não foi possível abrir a versão para impressão."));
    });
}

void SendFormDialog::openForm()
{
    if (!openServiceLink(url()))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o formulário."));
}

void SendFormDialog::copyLink()
{
    // The order counts: a running delivery leaves the clipboard alone, and a failed copy returns
    // before the flag is taken, with nothing to give back.
    if (m_delivering || !copyToClipboard(url(), this) || !beginDelivery())
        return;
    whileAlive(this, registerDelivery(QStringLiteral("link")), [this] {
        endDelivery();
        AppNotice::info(this, QStringLiteral("Link copiado!"));
        // Copying ends the dialog's work, so it closes with true, which show() passes on to its
        // caller.
        closeWith(true);
    });
}

void SendFormDialog::openWhatsapp()
{
    const std::optional<QJsonObject> shown = link();
    if (!shown || m_delivering)
        return;
    // Without a phone on the link there is nobody to write to yet, so the number is asked for
    // first.
    if (!sendFormHasPatientPhone(*shown)) {
        askNumberThenWhatsapp();
        return;
    }
    // The result can be ignored, because m_delivering was tested above and nothing has run in
    // between.
    beginDelivery();
    whileAlive(this, registerDelivery(QStringLiteral("whatsapp")), [this] {
        endDelivery();
        goToWhatsapp(m_patientId, {});
    });
}

void SendFormDialog::askNumberThenWhatsapp()
{
    whileAlive(this, AskWhatsappNumberDialog::show(this), [this](const std::optional<QString>& digits) {
        // The flag is taken only after the number dialog has closed, so dismissing it changes
        // nothing here.
        if (!digits || !beginDelivery())
            return;
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(
                readProvider(patientApiProvider).updatePatient(m_patientId, QJsonObject { { "phone", *digits } }));
        }
        whileAlive(
            this, std::move(*task),
            [this](const QJsonObject&) {
                endDelivery();
                // Once the number is stored with the patient, the patient's id is enough for the
                // chat.
                goToWhatsapp(m_patientId, {});
            },
            [this, number = *digits](std::exception_ptr) {
                endDelivery();
                // If the number could not be stored, it is passed on directly without the
                // patient's id, so the user can still send the message.
                goToWhatsapp({}, number);
            });
    });
}

void SendFormDialog::goToWhatsapp(const QString& patientId, const QString& phone)
{
    // The message is built from this dialog's link, so it is put together before the dialog
    // closes.
    const QString location
        = whatsappDeepLink(sendFormWhatsappMessage(link().value_or(QJsonObject {})), patientId, phone);
    AppRouter& router = readProvider(appRouterProvider);
    // The dialog closes before the router moves on, so it does not stay open over the new page.
    reject();
    router.go(location);
}

QCoro::Task<std::optional<bool>> SendFormDialog::show(QWidget* context, QString patientId, QString formId)
{
    // The id becomes the constructor's optional form, so a dialog opened this way starts creating
    // its link at once.
    auto task = runAppDialog(new SendFormDialog(context, std::move(patientId), std::move(formId)), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    // Closing without an answer gives nullopt, which callers can tell apart from a plain false.
    if (!closed || !closed->isValid())
        co_return std::nullopt;
    co_return closed->toBool();
}

} // namespace oravela

#include "moc_send_form_dialog.cpp"
