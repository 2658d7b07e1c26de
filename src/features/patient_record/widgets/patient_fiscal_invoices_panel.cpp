#include "features/patient_record/widgets/patient_fiscal_invoices_panel.h"

#include "core/api/error_texts.h"
#include "core/api/fiscal/fiscal_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/fiscal/fiscal_records.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace oravela {

namespace {

const QString invoicesResendFailed = QStringLiteral("Não foi possível reenviar as notas.");

// Whether the clinic can issue now. No status known counts as ready, and so does one that cannot be read: the
// panel only hints, the emission dialog and the service decide.
bool patientInvoicesReadyToEmit(const QJsonObject& integration, const QJsonObject& status)
{
    if (status.isEmpty())
        return true;
    try {
        const FiscalStatus read = FiscalStatus::from(integration, status);
        return read.readyToEmit(readProvider(clinicClockProvider).currentInstant());
    } catch (const FiscalRecordError&) {
        return true;
    }
}

// The status and the integration are hints: when either fails the clinic counts as ready.
QCoro::Task<PatientInvoicesData> loadPatientInvoices(QString patientId)
{
    const FiscalApi& fiscal = readProvider(fiscalApiProvider);
    FiscalInvoiceFilter filter;
    filter.patientId = patientId;
    auto invoicesTask = fiscal.getFiscalInvoices(filter);
    auto statusTask = fiscal.getFiscalStatus();
    auto integrationTask = fiscal.getFiscalIntegration();
    QJsonObject status;
    QJsonObject integration;
    std::exception_ptr failure;
    PatientInvoicesData data;
    try {
        const QJsonObject reply = co_await std::move(invoicesTask);
        data.invoices = readList(reply, u"invoices");
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedStatus = co_await std::move(statusTask);
        status = std::move(awaitedStatus);
    } catch (...) {
        status = {};
    }
    try {
        auto awaitedIntegration = co_await std::move(integrationTask);
        integration = std::move(awaitedIntegration);
    } catch (...) {
        integration = {};
    }
    if (failure)
        std::rethrow_exception(failure);
    data.readyToEmit = patientInvoicesReadyToEmit(integration, status);
    co_return data;
}

constexpr int invoiceLeadingWidth = 24;

QString invoicesResendError(std::exception_ptr error)
{
    // A lost answer may still have sent the e-mails: said as unknown, never as a refusal.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromApiResponse(failure.body()).value_or(invoicesResendFailed);
    } catch (...) {
        return invoicesResendFailed;
    }
}

} // namespace

PatientFiscalInvoicesPanel::PatientFiscalInvoicesPanel(QString patientId, NavigateTo go, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_go(std::move(go))
{
    setObjectName(QStringLiteral("patientInvoicesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new PageBody(this);
    m_body->setScrollable(true);
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    column->addWidget(m_body);
    connect(m_body, &PageBody::retryRequested, this, &PatientFiscalInvoicesPanel::load);
    load();
}

void PatientFiscalInvoicesPanel::load()
{
    std::optional<QCoro::Task<PatientInvoicesData>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadPatientInvoices(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) {
        if (m_state.value())
            m_selection.keepIssued(m_state.value()->invoices);
        redraw();
    });
    redraw();
}

void PatientFiscalInvoicesPanel::redraw()
{
    if (m_state.status() == LoadStatus::failed) {
        m_body->setErrorMessage(QStringLiteral("Erro ao carregar notas fiscais."));
        m_body->setStatus(PageStatus::error);
        return;
    }
    if (!m_state.hasValue()) {
        m_body->setStatus(PageStatus::loading);
        return;
    }
    // A box ticked or a chip pressed from the keyboard is drawn anew: the keyboard stays on it.
    const QString focused = focusedPartOf(m_body->content());
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("patientInvoicesList"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const JsonList& invoices = m_state.value()->invoices;
    if (invoices.isEmpty()) {
        column->addWidget(buildEmpty(content));
    } else {
        column->addWidget(buildActions(content));
        column->addSpacing(12);
        for (qsizetype index = 0; index < invoices.size(); ++index) {
            if (index > 0)
                column->addWidget(new DividerLine(content));
            column->addWidget(buildRow(invoices.at(index), content));
        }
    }
    column->addStretch(1);
    m_body->setContent(content);
    m_body->setStatus(PageStatus::data);
    refocusPart(content, focused);
}

QWidget* PatientFiscalInvoicesPanel::buildEmpty(QWidget* parent)
{
    const auto openFiscal = [this] { m_go(QStringLiteral("/fiscal")); };
    if (m_state.value()->readyToEmit) {
        auto* empty = new EmptyState(QStringLiteral("Nenhuma nota fiscal"),
            QStringLiteral("As notas fiscais emitidas para este paciente aparecerão aqui."), PageStateIconKind::inbox,
            parent);
        empty->setIcon(AppIconKind::receipt);
        auto* issue = new AppCreateButton(QStringLiteral("Emitir NFS-e"), AppIconKind::receipt);
        connect(issue, &AppCreateButton::clicked, this, &PatientFiscalInvoicesPanel::issueInvoice);
        empty->setAction(issue);
        return empty;
    }
    auto* empty = new EmptyState(QStringLiteral("Emissão fiscal não configurada"),
        QStringLiteral(
            "Configure a emissão em Financeiro › Fiscal para emitir NFS-e diretamente pela ficha do paciente."),
        PageStateIconKind::inbox, parent);
    empty->setIcon(AppIconKind::receipt);
    auto* configure = new AppCreateButton(
        QStringLiteral("Configurar Fiscal"), AppIconKind::settings, AppCreateButtonStyle::settings);
    connect(configure, &AppCreateButton::clicked, this, openFiscal);
    empty->setAction(configure);
    return empty;
}

QWidget* PatientFiscalInvoicesPanel::buildActions(QWidget* parent)
{
    const JsonList& invoices = m_state.value()->invoices;
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addStretch(1);
    const bool anyIssued = std::any_of(invoices.begin(), invoices.end(), patientInvoiceIssued);
    if (anyIssued) {
        const bool all = m_selection.holdsEveryIssued(invoices);
        auto* chip = new AppActionChip(all ? QStringLiteral("Limpar seleção") : QStringLiteral("Selecionar emitidas"),
            all ? AppIconKind::deselect : AppIconKind::selectAll, {}, row);
        chip->setObjectName(QStringLiteral("patientInvoicesSelection"));
        chip->setEnabled(!m_resending);
        connect(chip, &AppActionChip::clicked, this, [this, all] {
            if (all)
                m_selection.clear();
            else
                m_selection.selectIssued(m_state.value()->invoices);
            redraw();
        });
        line->addWidget(chip);
        const QString label = m_selection.isEmpty() ? QStringLiteral("Reenviar e-mail")
                                                    : QStringLiteral("Reenviar (%1)").arg(m_selection.ids().size());
        auto* resend = new AppCreateButton(label, AppIconKind::forwardToInbox, AppCreateButtonStyle::tonal, true, row);
        resend->setObjectName(QStringLiteral("patientInvoicesResend"));
        resend->setEnabled(!m_selection.isEmpty() && !m_resending);
        connect(resend, &AppCreateButton::clicked, this, &PatientFiscalInvoicesPanel::resendSelected);
        line->addWidget(resend);
    }
    const bool ready = m_state.value()->readyToEmit;
    auto* issue = ready ? new AppCreateButton(
                      QStringLiteral("Emitir NFS-e"), AppIconKind::receipt, AppCreateButtonStyle::primary, true, row)
                        : new AppCreateButton(QStringLiteral("Configurar Fiscal"), AppIconKind::settings,
                            AppCreateButtonStyle::settings, true, row);
    issue->setEnabled(!(ready && m_resending));
    if (ready)
        connect(issue, &AppCreateButton::clicked, this, &PatientFiscalInvoicesPanel::issueInvoice);
    else
        connect(issue, &AppCreateButton::clicked, this, [this] { m_go(QStringLiteral("/fiscal")); });
    line->addWidget(issue);
    return row;
}

QWidget* PatientFiscalInvoicesPanel::buildRow(const QJsonObject& invoice, QWidget* parent)
{
    const QString id = jsonIdAsString(invoice.value(u"id")).value_or(QString());
    const bool issued = patientInvoiceIssued(invoice);
    auto* titleRow = new QWidget;
    auto* titleLine = new QHBoxLayout(titleRow);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    auto* title = new QLabel(patientInvoiceTitle(invoice), titleRow);
    // The number and the description are the service's text, never markup.
    title->setTextFormat(Qt::PlainText);
    titleLine->addWidget(title);
    const PatientInvoiceBadge badge = patientInvoiceBadge(invoice.value(u"status").toString());
    titleLine->addWidget(new AppBadge(badge.text, badge.tone, {}, titleRow));
    titleLine->addStretch(1);
    auto* trailing = new QWidget;
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    // A document for the PDF, code for the XML: two like arrows could not be told apart.
    const std::tuple<const char*, const char*, AppIconKind, QString> files[] = {
        { "pdf_url", "Abrir PDF", AppIconKind::description, QString() },
        { "xml_url", "Abrir XML", AppIconKind::description, QStringLiteral("code") },
    };
    for (const auto& [key, tip, kind, iconName] : files) {
        const QString url = invoice.value(QLatin1String(key)).toString();
        if (url.isEmpty())
            continue;
        auto* open = new AppIconButton(kind, QString::fromUtf8(tip), trailing);
        open->setObjectName(QLatin1String(key));
        if (!iconName.isEmpty())
            open->setIconName(iconName);
        connect(open, &AppIconButton::clicked, this, [this, url] { openInvoiceFile(url); });
        buttons->addWidget(open);
    }
    auto* row = new AppInteractiveListRow(titleRow, trailing, parent);
    row->setObjectName(QStringLiteral("patientInvoiceRow"));
    auto* subtitle = new QLabel(patientInvoiceSubtitle(invoice));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    row->setSubtitle(subtitle);
    if (issued) {
        auto* check = new QCheckBox;
        check->setObjectName(QStringLiteral("patientInvoiceCheck"));
        check->setChecked(m_selection.contains(id));
        check->setEnabled(!m_resending);
        // As wide as the receipt of the other rows, so every title starts at one line.
        check->setFixedWidth(invoiceLeadingWidth);
        connect(check, &QCheckBox::clicked, this, [this, id] {
            m_selection.toggle(id);
            redraw();
        });
        row->setLeading(check);
    } else {
        auto* icon = new QLabel;
        icon->setPixmap(themedIcon(u"receipt", appColors().inkMuted).pixmap(20, 20));
        icon->setFixedWidth(invoiceLeadingWidth);
        icon->setAlignment(Qt::AlignCenter);
        row->setLeading(icon);
    }
    row->setClickable(!invoice.value(u"pdf_url").toString().isEmpty() || issued);
    connect(row, &AppInteractiveListRow::clicked, this, [this, invoice] { activateRow(invoice); });
    return row;
}

void PatientFiscalInvoicesPanel::openInvoiceFile(const QString& url)
{
    // A refused or unopenable address is said, never dropped in silence.
    if (!openServiceLink(url))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo da nota."));
}

void PatientFiscalInvoicesPanel::activateRow(const QJsonObject& invoice)
{
    const QString pdf = invoice.value(u"pdf_url").toString();
    if (!pdf.isEmpty()) {
        openInvoiceFile(pdf);
        return;
    }
    if (patientInvoiceIssued(invoice)) {
        m_selection.toggle(jsonIdAsString(invoice.value(u"id")).value_or(QString()));
        redraw();
    }
}

void PatientFiscalInvoicesPanel::issueInvoice()
{
    whileAlive(this, EmitNfseDialog::show(this, NfseEmitPrefill::manualFor(m_patientId)), [this](bool accepted) {
        if (accepted)
            load();
    });
}

void PatientFiscalInvoicesPanel::resendSelected()
{
    if (m_selection.isEmpty() || m_resending)
        return;
    const QStringList ids = m_selection.ids();
    ConfirmOptions options;
    options.title = QStringLiteral("Reenviar por e-mail");
    options.message = QStringLiteral("Reenviar %1 por e-mail ao paciente?")
                          .arg(countedText(ids.size(), QStringLiteral("nota fiscal"), QStringLiteral("notas fiscais")));
    options.confirmLabel = QStringLiteral("Reenviar");
    whileAlive(this, confirmAction(this, options), [this, ids](bool confirmed) {
        if (!confirmed)
            return;
        m_resending = true;
        redraw();
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(this);
            const WriteActionGuard keys(m_resends.begin(ids));
            task.emplace(readProvider(fiscalApiProvider).resendFiscalInvoicesEmail(ids));
        }
        whileAlive(
            this, std::move(*task),
            [this](const QJsonObject& reply) {
                AppNotice::info(this, reply.value(u"message").toString(QStringLiteral("Notas reenviadas.")));
                m_selection.clear();
                m_resending = false;
                redraw();
            },
            [this, ids](std::exception_ptr error) {
                m_resends.failed(ids, error);
                AppNotice::error(this, invoicesResendError(error));
                m_resending = false;
                redraw();
            });
    });
}

} // namespace oravela

#include "moc_patient_fiscal_invoices_panel.cpp"
