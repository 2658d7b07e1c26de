/*
 * Executes several services of one visit in a single dialog. Each service has a record, an
 * embedded page, a status and a chip that share one index, so the lists must grow together and
 * keep their order. Concluding submits the pages one after another and passes over those already
 * stored, which makes a second run a retry of what failed; a signing link for the whole batch can
 * follow once none fails. While m_concluding is set, the controls and closing are blocked. The
 * dialog can be destroyed during a co_await, so the coroutines check a QPointer before they touch
 * members again.
 */
#include "features/execution/multi_service_execution_dialog.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/openable_link.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/execution/models/multi_service_rules.h"
#include "features/execution/widgets/added_service_form.h"
#include "features/execution/widgets/execution_batch_link_dialog.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_notes_tab.h"
#include "features/patient_documents/in_person_sign_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The running service turns a spinner in place of its mark.
QString multiStatusIcon(MultiServiceExecutionDialog::ItemStatus status)
{
    using S = MultiServiceExecutionDialog::ItemStatus;
    switch (status) {
    case S::success:
        return QStringLiteral("check_circle");
    case S::error:
        return QStringLiteral("cancel");
    case S::running:
    case S::pending:
        break;
    }
    return QStringLiteral("radio_button_unchecked");
}

QColor multiChipInk(MultiServiceExecutionDialog::ItemStatus status, bool current)
{
    using S = MultiServiceExecutionDialog::ItemStatus;
    const AppColorsExt& colors = appColors();
    // The current chip is filled with the accent colour whatever its status, so its icon takes the
    // same ink as its text in the :checked rule instead of the success or error colour.
    if (current)
        return currentAccent().onPrimary;
    return status == S::success ? colors.success : status == S::error ? colors.danger : colors.ink;
}

// These names are the values that the selectors in multiChipStyle match through the serviceStatus
// property. Changing one here without changing the style sheet loses that status its tint.
QString multiStatusName(MultiServiceExecutionDialog::ItemStatus status)
{
    using S = MultiServiceExecutionDialog::ItemStatus;
    switch (status) {
    case S::success:
        return QStringLiteral("success");
    case S::error:
        return QStringLiteral("error");
    case S::running:
        return QStringLiteral("running");
    case S::pending:
        break;
    }
    return QStringLiteral("pending");
}

QString multiRgba(const QColor& color, int alphaPercent)
{
    // The percentage becomes an alpha from 0 to 255, rounded down: 40 gives 102 and 10 gives 25.
    // Multiplying before dividing matters, because 40 / 100 in whole numbers would already be 0.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alphaPercent * 255 / 100);
}

// Pills: the service on screen filled with the accent; the others tinted by how their run went.
QString multiChipStyle()
{
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = currentAccent();
    // The first arg call takes nine strings for %1 to %9; the second fills the lowest markers
    // left, %10 and %11. A new colour has to respect that split. The :checked rule outranks the
    // status rules, so the current chip stays filled after a success or an error.
    return QStringLiteral("QPushButton[serviceStatus] { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                          " background: %2; color: %3; }"
                          "QPushButton[serviceStatus=\"success\"] { color: %4; background: %5; border-color: %6; }"
                          "QPushButton[serviceStatus=\"error\"] { color: %7; background: %8; border-color: %9; }"
                          "QPushButton[serviceStatus]:checked { color: %10; background: %11; border-color: %11; }"
                          // Bold by a property rather than :checked, so that the chip is measured bold.
                          "QPushButton[serviceStatus][current=\"true\"] { font-weight: 600; }")
        .arg(colors.border.name(), colors.surface.name(), colors.ink.name(), colors.success.name(),
            multiRgba(colors.success, 10), multiRgba(colors.success, 40), colors.danger.name(),
            multiRgba(colors.danger, 8), multiRgba(colors.danger, 40))
        .arg(accent.onPrimary.name(), accent.primary.name());
}

QString multiPatientName(const JsonList& appointments)
{
    // The first record speaks for the whole visit; an empty list or a blank name gives the generic
    // word, so the badge is not left empty.
    const QString name = appointments.isEmpty() ? QString() : readText(appointments.first(), u"patient_name");
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

} // namespace

MultiServiceExecutionDialog::MultiServiceExecutionDialog(QWidget* context, JsonList appointments, JsonList procedures)
    : AppDialog(dialogParentFor(context))
    , m_procedures(std::move(procedures))
{
    // The widgets have to exist before the services are appended: appendService puts pages into
    // m_stack and chips into m_chips. showService comes last because it calls refresh, which
    // writes to the header, the bar and the footer.
    setObjectName(QStringLiteral("multiServiceExecutionDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader(multiPatientName(appointments)));
    layout->addWidget(buildServicesBar());
    layout->addWidget(new DividerLine(this));
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    layout->addWidget(new DividerLine(this));
    layout->addWidget(buildFooter());
    for (const QJsonObject& appointment : appointments)
        appendService(appointment);
    showService(0);
}

QWidget* MultiServiceExecutionDialog::buildHeader(const QString& patientName)
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(iconPixmap(u"vaccines", currentAccent().primary, 24));
    row->addWidget(icon);
    // Created without text, as the number of services is not known yet. refresh fills in the title
    // and the counter, and does so again whenever a service is added or shown.
    m_title = executionLabel({}, QStringLiteral("title"), header);
    m_title->setWordWrap(false);
    row->addWidget(m_title, 1);
    auto* patient = new AppBadge(patientName, BadgeTone::neutral, themedIcon(u"person", appColors().ink), header);
    patient->setObjectName(QStringLiteral("multiServicePatient"));
    row->addWidget(patient);
    m_counter = executionLabel({}, QStringLiteral("caption"), header);
    m_counter->setObjectName(QStringLiteral("multiServiceCounter"));
    m_counter->setWordWrap(false);
    m_counter->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; padding: 2px 8px; }")
                                 .arg(appColors().border.name()));
    row->addWidget(m_counter);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    connect(m_close, &QAbstractButton::clicked, this, &MultiServiceExecutionDialog::reject);
    row->addWidget(m_close);
    return header;
}

QWidget* MultiServiceExecutionDialog::buildServicesBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("multiServiceBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the faint tint colours the bar itself and is not
    // inherited by the chips and buttons inside it.
    bar->setStyleSheet(
        QStringLiteral("#multiServiceBar { background: %1; }").arg(multiRgba(currentAccent().primary, 5)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    auto* scroll = new QScrollArea(bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strip = new QWidget(scroll);
    strip->setStyleSheet(multiChipStyle());
    m_chips = new QHBoxLayout(strip);
    m_chips->setContentsMargins(0, 0, 0, 0);
    // The strip already has its layout here, as QScrollArea asks for before setWidget. The call
    // also moves the strip under the viewport, and rebuildChips depends on that nesting when it
    // climbs from strip to viewport to scroll area.
    scroll->setWidget(strip);
    scroll->setFixedHeight(48);
    row->addWidget(scroll, 1);
    m_add = new AppIconButton(AppIconKind::add, QStringLiteral("Adicionar serviço à execução"), bar);
    m_add->setObjectName(QStringLiteral("multiServiceAdd"));
    m_add->setIconName(QStringLiteral("add_circle"));
    m_add->setIconColor(currentAccent().primary);
    // The returned task is dropped. A QCoro task starts at once and runs on without an owner, so
    // the coroutine itself has to find out after each wait whether the dialog still exists. The
    // same goes for the copy, sign and conclude buttons.
    connect(m_add, &QAbstractButton::clicked, this, [this] { addService(); });
    row->addWidget(m_add);
    m_copyTriage = makeTextButton(QStringLiteral("Copiar triagem"), bar);
    m_copyTriage->setIcon(themedIcon(u"content_copy", currentAccent().primary));
    connect(m_copyTriage, &QPushButton::clicked, this, [this] {
        // value() gives a null page when the index is out of range. The text is then empty, and
        // copyNoteToOthers answers with its request to fill in the note first.
        ExecuteAppointmentDialog* page = m_pages.value(m_currentIndex);
        copyNoteToOthers(QStringLiteral("triage"), page ? page->triageText() : QString());
    });
    row->addWidget(m_copyTriage);
    return bar;
}

QWidget* MultiServiceExecutionDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        executionLabel(
            QStringLiteral(
                "Cada serviço será salvo individualmente (prontuário, estoque, financeiro e plano próprios)."),
            QStringLiteral("caption"), footer),
        1);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), footer);
    connect(m_cancel, &QPushButton::clicked, this, &MultiServiceExecutionDialog::reject);
    m_sign = makeOutlinedButton(QStringLiteral("Concluir e assinar"), footer);
    m_sign->setIcon(themedIcon(u"draw", currentAccent().primary));
    connect(m_sign, &QPushButton::clicked, this, [this] { concludeAndSign(); });
    m_conclude = makeFilledButton({}, footer);
    m_conclude->setIcon(themedIcon(u"check", currentAccent().onPrimary));
    m_concludeBusy = new BusyButtonIcon(m_conclude, currentAccent().onPrimary);
    connect(m_conclude, &QPushButton::clicked, this, [this] { concludeAll(std::nullopt); });
    row->addWidget(m_cancel);
    row->addWidget(m_sign);
    row->addWidget(m_conclude);
    return footer;
}

void MultiServiceExecutionDialog::appendService(const QJsonObject& appointment)
{
    // Taken before the append, so it is the position the new service gets in m_appointments,
    // m_pages, m_statuses and the stack alike.
    const int index = int(m_appointments.size());
    m_appointments.append(appointment);
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    auto* page = new ExecuteAppointmentDialog(m_stack, appointment, m_procedures,
        { .embedded = true,
            .addedInSession = m_addedIds.contains(id),
            .onCopyNote = [this](QString kind, QString text) { copyNoteToOthers(kind, text); } });
    page->setObjectName(QStringLiteral("service-page-%1").arg(index));
    m_pages.append(page);
    // Must come before rebuildChips, which reads a status for every entry of m_appointments and
    // would otherwise index past the end of m_statuses.
    m_statuses.append(ItemStatus::pending);
    m_stack->addWidget(page);
    rebuildChips();
}

void MultiServiceExecutionDialog::rebuildChips()
{
    // The chip that was clicked may be the one asking: old chips go once the click has returned.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the chip is disposed of separately.
        // It is hidden first because deleteLater waits for the event loop, and until then the old
        // chip would be drawn beside the new ones.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (int index = 0; index < m_appointments.size(); ++index) {
        auto* chip = new QPushButton(
            QStringLiteral("%1  ").arg(index + 1) + multiServiceLabel(m_appointments[index]), m_chips->parentWidget());
        const QColor ink = multiChipInk(m_statuses[index], index == m_currentIndex);
        chip->setIcon(themedIcon(multiStatusIcon(m_statuses[index]), ink));
        // multiStatusIcon gives running and pending the same empty circle; the spinner is what
        // tells them apart. The chips are rebuilt on every change, so the spinner ends when the
        // next rebuild finds another status.
        if (m_statuses[index] == ItemStatus::running)
            (new BusyButtonIcon(chip, ink))->setBusy(true);
        chip->setObjectName(QStringLiteral("service-chip-%1").arg(index));
        chip->setProperty("serviceStatus", multiStatusName(m_statuses[index]));
        chip->setCheckable(true);
        chip->setProperty("current", index == m_currentIndex);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chip->setChecked(index == m_currentIndex);
        chip->setEnabled(!m_concluding);
        // Clicking a checkable button toggles it, so a click on the current chip would uncheck it.
        // showService rebuilds the strip, and the check follows m_currentIndex again. The index
        // captured here stays right because services are appended at the end and not removed.
        connect(chip, &QPushButton::clicked, this, [this, index] { showService(index); });
        m_chips->addWidget(chip);
        // A child that has not been shown counts as empty in a layout. Showing each chip now lets
        // the adjustSize call below measure the strip with all of them.
        chip->show();
    }
    // The scroll area does not resize its widget by itself, as widgetResizable is left off, so the
    // strip has to be fitted to its chips here. Only then can the current chip be scrolled into
    // view at its real position.
    m_chips->parentWidget()->adjustSize();
    if (auto* scroll = qobject_cast<QScrollArea*>(m_chips->parentWidget()->parentWidget()->parentWidget()))
        if (QLayoutItem* current = m_chips->itemAt(m_currentIndex); current && current->widget())
            scroll->ensureWidgetVisible(current->widget());
}

void MultiServiceExecutionDialog::refresh()
{
    const int count = serviceCount();
    m_title->setText(QStringLiteral("Executar %1 serviços").arg(count));
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_currentIndex + 1).arg(count));
    m_conclude->setText(
        m_concluding ? QStringLiteral("Concluindo...") : QStringLiteral("Concluir atendimento (%1)").arg(count));
    m_concludeBusy->setBusy(m_concluding);
    // Everything that could close the dialog, add a service or start another run is disabled for
    // the length of a run; the chips get the same treatment in rebuildChips.
    for (QWidget* control :
        std::initializer_list<QWidget*> { m_close, m_add, m_copyTriage, m_cancel, m_sign, m_conclude })
        control->setEnabled(!m_concluding);
    m_copyTriage->setVisible(count >= 2);
    rebuildChips();
}

int MultiServiceExecutionDialog::successCount() const
{
    return int(std::count(m_statuses.begin(), m_statuses.end(), ItemStatus::success));
}

void MultiServiceExecutionDialog::showService(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    // The tab is read from the outgoing page before m_currentIndex moves, so the next service
    // opens on the same one: from the third tab of service 1 the user lands on the third tab of
    // service 2. -1 means there was no page to read from.
    const int tab = m_pages.value(m_currentIndex) ? m_pages[m_currentIndex]->currentTabIndex() : -1;
    m_currentIndex = index;
    m_stack->setCurrentIndex(index);
    refresh();
    if (tab >= 0)
        m_pages[index]->goToTab(tab);
}

QCoro::Task<> MultiServiceExecutionDialog::copyNoteToOthers(QString kind, QString text)
{
    // Any kind other than evolution is handled as triage, both when reading the notes and when
    // writing them.
    const bool evolution = kind == u"evolution";
    const QString label = evolution ? QString::fromUtf8("Evolução") : QStringLiteral("Triagem");
    if (text.trimmed().isEmpty()) {
        AppNotice::info(
            this, QStringLiteral("Preencha a ") + label.toLower() + QStringLiteral(" do serviço atual primeiro."));
        co_return;
    }
    QList<ExecuteAppointmentDialog*> targets;
    bool typedThere = false;
    for (int index = 0; index < m_pages.size(); ++index) {
        ExecuteAppointmentDialog* page = m_pages[index];
        // The source is taken to be the page on screen, so that one is left out. A page that has
        // not loaded is skipped too: it gets no text and is not counted in the closing notice.
        if (index == m_currentIndex || !page->isLoaded())
            continue;
        targets.append(page);
        const QString current = evolution ? page->evolutionText() : page->triageText();
        // A blank note or one equal to the copied text loses nothing by being replaced, so it
        // raises no question. Copying "dor leve" over an empty note and another "dor leve" goes
        // straight through; a single "febre" among the targets makes the dialog ask.
        typedThere = typedThere || (!current.trimmed().isEmpty() && current != text);
    }
    bool append = false;
    if (typedThere) {
        // Text typed in another service is never lost silently: the user picks replace or append.
        QPointer<MultiServiceExecutionDialog> self(this);
        auto ask = runAppDialog(
            new AppChoiceDialog(this,
                { { QStringLiteral("append"), AppIconKind::add, QStringLiteral("Acrescentar"),
                      QStringLiteral("Mantém o que já foi escrito e junta o texto no fim.") },
                    { QStringLiteral("replace"), AppIconKind::copy, QStringLiteral("Substituir"),
                        QStringLiteral("Troca o que já foi escrito pelo texto copiado.") } },
                QStringLiteral("Outros serviços já têm ") + label.toLower() + QStringLiteral(" escrita."),
                QStringLiteral("Copiar ") + label.toLower()),
            AppChoiceDialog::dialogKey);
        const std::optional<QVariant> choice = co_await std::move(ask);
        // Dismissing the question cancels the whole copy, for the empty targets as well, since
        // nothing has been written up to this point.
        if (!self || !choice || !choice->isValid())
            co_return;
        append = choice->toString() == u"append";
    }
    for (ExecuteAppointmentDialog* page : targets) {
        // The note is read again instead of kept from the first loop, because the wait for the
        // user's answer may lie between the two.
        const QString current = evolution ? page->evolutionText() : page->triageText();
        const QString next = append ? appendedNote(current, text) : text;
        evolution ? page->applyEvolution(next) : page->applyTriage(next);
    }
    AppNotice::info(this,
        label + QStringLiteral(" copiada para ")
            + countedText(targets.size(), QStringLiteral("serviço"), QStringLiteral("serviços")) + u'.');
}

QCoro::Task<> MultiServiceExecutionDialog::concludeAndSign()
{
    if (m_concluding)
        co_return;
    QPointer<MultiServiceExecutionDialog> self(this);
    // The delivery is asked for before anything is submitted, so backing out of the question
    // leaves every service as it was.
    auto ask = askExecutionSignatureDelivery(this, serviceCount());
    const std::optional<ExecutionSignatureDelivery> choice = co_await std::move(ask);
    if (self && choice)
        co_await concludeAll(choice);
}

QCoro::Task<bool> MultiServiceExecutionDialog::runOne(int index)
{
    // Set before showService, whose refresh rebuilds the chips and so draws the spinner on this
    // one. Bringing the page forward also lets the user see which service is being stored.
    m_statuses[index] = ItemStatus::running;
    showService(index);
    try {
        auto submit = m_pages[index]->submitForBatch();
        co_return co_await std::move(submit);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> MultiServiceExecutionDialog::concludeAll(std::optional<ExecutionSignatureDelivery> signature)
{
    if (m_concluding)
        co_return;
    QPointer<MultiServiceExecutionDialog> self(this);
    // The performer on the visible page applies to the whole visit: it is copied to every page
    // before the first submit, an unset one included, and replaces what the other pages had.
    const std::optional<qint64> performer
        = m_pages.value(m_currentIndex) ? m_pages[m_currentIndex]->performer() : std::nullopt;
    for (ExecuteAppointmentDialog* page : m_pages)
        page->setPerformer(performer);
    m_concluding = true;
    refresh();
    int failures = 0;
    for (int index = 0; index < m_pages.size(); ++index) {
        // Services stored in an earlier run, or whose record already came as completed, are not
        // submitted again but do count as successes. With three services and one failure, the next
        // run submits just the failed one.
        if (m_statuses[index] == ItemStatus::success || readText(m_appointments[index], u"status") == u"completed") {
            m_statuses[index] = ItemStatus::success;
            continue;
        }
        const bool stored = co_await runOne(index);
        // The submit may outlast the dialog. After this check fails, even m_statuses is gone, so
        // the coroutine has to end without recording the result.
        if (!self)
            co_return;
        m_statuses[index] = stored ? ItemStatus::success : ItemStatus::error;
        failures += stored ? 0 : 1;
    }
    // Released before the outcome is reported, so that after a failure the controls work again and
    // the user can correct the page and conclude once more.
    m_concluding = false;
    refresh();
    // Any failure keeps the dialog open and skips the signing link, which is requested for the
    // visit as a whole.
    if (failures > 0) {
        AppNotice::info(this,
            QStringLiteral("%1 de %2 falharam. Revise os erros e tente novamente.").arg(failures).arg(serviceCount()));
        co_return;
    }
    if (signature) {
        co_await generateBatchSignatureLink(*signature);
        if (!self)
            co_return;
    }
    // Reached even when no link could be made: by now the services are stored, and the caller
    // needs their number.
    closeWith(successCount());
}

QCoro::Task<> MultiServiceExecutionDialog::generateBatchSignatureLink(ExecutionSignatureDelivery choice)
{
    QPointer<MultiServiceExecutionDialog> self(this);
    QStringList ids;
    // The link covers all services of the visit, including those stored by an earlier run or
    // completed beforehand.
    for (const QJsonObject& appointment : m_appointments)
        ids.append(jsonIdAsString(appointment.value(u"id")).value_or(QString()));
    QJsonObject reply;
    try {
        auto generate = readProvider(appointmentApiProvider).generateExecutionBatchSignature(ids);
        auto awaitedReply = co_await std::move(generate);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (self)
            AppNotice::info(
                this, errorNotice(QStringLiteral("Falha ao gerar o link de assinatura"), std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    const QString url = readText(reply, u"batch_url");
    // A reply without a link is treated like a failed request, because both dialogs below need the
    // address.
    if (url.isEmpty()) {
        AppNotice::info(this, QString::fromUtf8("Falha ao gerar o link de assinatura: o serviço não devolveu o link."));
        co_return;
    }
    const JsonList signatures = readList(reply, u"signatures");
    // Signing here shows the service's page with its QR code; an address that is not the service's own
    // goes to the link dialog instead, where it can only be copied.
    if (choice == ExecutionSignatureDelivery::inPerson && openableLink(url)) {
        auto sign = showInPersonSignDialog(this, batchSigningTitle(signatures), url);
        co_await std::move(sign);
        co_return;
    }
    // Every other case ends here, whichever delivery was chosen. Both this dialog and the signing
    // one are awaited, so concludeAll does not close the execution behind them.
    auto show = runAppDialog(
        new ExecutionBatchLinkDialog(this, url, signatures, readText(m_appointments.first(), u"patient_whatsapp")),
        ExecutionBatchLinkDialog::dialogKey);
    co_await std::move(show);
}

QCoro::Task<> MultiServiceExecutionDialog::addService()
{
    QPointer<MultiServiceExecutionDialog> self(this);
    // The callback may fire after this dialog is gone, hence the guarded pointer. The list it
    // stores is the one handed to pages appended from then on.
    auto pick = chooseAddedService(this, m_procedures, [self](const JsonList& procedures) {
        if (self)
            self->m_procedures = procedures;
    });
    const std::optional<QJsonObject> procedure = co_await std::move(pick);
    if (!procedure || !self || m_appointments.isEmpty())
        co_return;
    const QDateTime start = addedServiceStart(m_appointments, readProvider(clinicClockProvider).currentInstant());
    const QJsonObject record = addedServiceRecord(m_appointments.first(), *procedure, start);
    QJsonObject reply;
    try {
        // The same activity chosen again after a lost answer is its retry: the service books it once.
        QCoro::Task<QJsonObject> create = [&] {
            // The guard lives as long as the lambda, so it covers the call to createAppointment
            // and the part of the task that runs at once, but not the co_await below.
            const WriteActionGuard keys(m_creates.begin(*procedure));
            return readProvider(appointmentApiProvider).createAppointment(record);
        }();
        auto awaitedReply = co_await std::move(create);
        reply = std::move(awaitedReply);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            // Reported under the same procedure that was passed to begin, which ties the failure
            // to that activity should the user choose it again.
            m_creates.failed(*procedure, failure);
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao adicionar serviço"), failure));
        }
        co_return;
    }
    QJsonObject created = readMap(reply, u"appointment");
    const std::optional<QString> id = jsonIdAsString(created.value(u"id"));
    // Without an id the new booking could not be marked as added in this session or named in the
    // signing request, so no page is made for it.
    if (!self || !id)
        co_return;
    if (!created.contains(u"patient_name"))
        created.insert("patient_name", m_appointments.first().value(u"patient_name"));
    m_addedIds.insert(*id);
    appendService(created);
    showService(serviceCount() - 1);
}

void MultiServiceExecutionDialog::showEvent(QShowEvent* event)
{
    // The dialog takes the size of the window it was opened from, on every show. This happens
    // before the base handler, which therefore already sees the final size.
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        resize(window->size());
    AppDialog::showEvent(event);
}

void MultiServiceExecutionDialog::reject()
{
    // Disabling the buttons is not enough, since Escape also ends up here in a Qt dialog. Closing
    // in the middle of a run would hide the outcome of the services still being submitted.
    if (m_concluding)
        return;
    const int done = successCount();
    // Cancelling after a partial run still reports what was stored: with two of three services
    // done the answer is 2. With none done the answer is an invalid QVariant, which
    // showMultiServiceExecution turns into nullopt.
    closeWith(done >= 1 ? QVariant(done) : QVariant());
}

QCoro::Task<std::optional<int>> showMultiServiceExecution(QWidget* context, JsonList appointments, JsonList procedures)
{
    // An empty visit opens no dialog. generateBatchSignatureLink relies on this when it takes the
    // first appointment without checking.
    if (appointments.isEmpty())
        co_return std::nullopt;
    auto run = runAppDialog(new MultiServiceExecutionDialog(context, std::move(appointments), std::move(procedures)),
        MultiServiceExecutionDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    if (!answer || !answer->isValid() || answer->toInt() < 1)
        co_return std::nullopt;
    co_return answer->toInt();
}

} // namespace oravela

#include "moc_multi_service_execution_dialog.cpp"
