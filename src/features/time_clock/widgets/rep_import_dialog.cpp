/*
 * Lets the user pick a first day and a clock file, sends both to the service and lists its answer
 * in the same dialog. The state lives in m_from, m_busy, m_message, m_result and m_unconfirmed;
 * the coroutines change these and then call redraw(), which derives the widgets from them. Both
 * coroutines can outlive the dialog, so they check a QPointer after a wait before touching a
 * member. The closing answer tells the caller whether punches were or may have been added.
 */
#include "features/time_clock/widgets/rep_import_dialog.h"

#include "core/api/retried_write.h"
#include "core/api/time_clock/time_clock_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/time_clock/models/rep_import_result.h"
#include "features/time_clock/models/time_clock_error_text.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

QLabel* resultLine(const QString& text, const char* role, QWidget* parent)
{
    auto* label = makeWrappedLabel(text, parent, role);
    // Plain text keeps characters such as < in a line from being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

RepImportDialog::RepImportDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Importar do relógio de ponto"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_from(readProvider(clinicClockProvider).today())
    , m_fromButton(makeOutlinedButton(QString()))
    , m_messageLabel(new QLabel)
    , m_resultBlock(new QWidget)
    , m_close(makeTextButton(QString()))
    , m_import(makeFilledButton(QString()))
{
    m_messageLabel->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("timeClockRepImportDialog"));
    // The day starts at the first of the clinic's current month: opened on the 17th, the dialog
    // proposes the 1st.
    m_from = QDate(m_from.year(), m_from.month(), 1);
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("No relógio, exporte o AFD (Arquivo-Fonte de Dados) para um pendrive, ou baixe pelo programa do "
                       "fabricante, e escolha o arquivo aqui. Pode importar o mesmo arquivo de novo: o que já entrou "
                       "não duplica."),
        nullptr, "muted"));
    m_fromButton->setIcon(themedIcon(u"calendar_today", currentAccent().primary));
    connect(m_fromButton, &QPushButton::clicked, this, [this] { pickFrom(); });
    fields()->addFullWidthField(m_fromButton);
    m_messageLabel->setObjectName(QStringLiteral("timeClockRepImportMessage"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setProperty("textRole", QStringLiteral("danger"));
    fields()->addFullWidthField(m_messageLabel);
    m_resultLines = new QVBoxLayout(m_resultBlock);
    m_resultLines->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_resultBlock);
    m_import->setIcon(themedIcon(u"upload", QColor(Qt::white)));
    m_importBusy = new BusyButtonIcon(m_import, QColor(Qt::white));
    connect(m_close, &QPushButton::clicked, this, &RepImportDialog::closeAnswering);
    connect(m_import, &QPushButton::clicked, this, [this] { pickAndImport(); });
    setActions({ m_close, m_import });
    // The buttons and the day button were made with empty texts; this first call gives them their
    // words.
    redraw();
}

// Reads the labels that redraw() put into the result block, so it gives the summary lines first
// and the unmatched ones after them.
QStringList RepImportDialog::shownLines() const
{
    QStringList lines;
    for (const QLabel* label : m_resultBlock->findChildren<QLabel*>())
        lines.append(label->text());
    return lines;
}

QString RepImportDialog::message() const { return m_message; }

// m_unconfirmed is not cleared by a later import: after one lost answer the dialog answers true
// even if the next file adds nothing.
void RepImportDialog::closeAnswering() { closeWith(m_unconfirmed || (m_result && repImportAddedPunches(*m_result))); }

void RepImportDialog::reject()
{
    // While an import runs, Escape and other ways that end in reject() are ignored, so the dialog
    // stays to receive the answer.
    if (!m_busy)
        AppFormDialog::reject();
}

// Rebuilds the visible state from the members, so call it after changing any of them. It may run
// any number of times, since the old result lines are removed first.
void RepImportDialog::redraw()
{
    m_fromButton->setText(
        QStringLiteral("Trazer batidas a partir de ") + m_from.toString(QStringLiteral("dd/MM/yyyy")));
    m_fromButton->setEnabled(!m_busy);
    m_messageLabel->setText(m_message);
    m_messageLabel->setVisible(!m_message.isEmpty());
    // takeAt hands over the layout item, and an item does not own its widget, so both are deleted.
    // Deleting at once, not later, also keeps old labels out of shownLines().
    while (QLayoutItem* item = m_resultLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_result) {
        const QStringList lines = repImportLines(*m_result);
        // The first line serves as the heading of the result; the rest are body text.
        for (qsizetype index = 0; index < lines.size(); ++index)
            m_resultLines->addWidget(resultLine(lines[index], index == 0 ? "subtitle" : "body", m_resultBlock));
        for (const QJsonObject& entry : readList(*m_result, u"unmatched"))
            m_resultLines->addWidget(resultLine(repUnmatchedLine(entry), "danger", m_resultBlock));
    }
    m_resultBlock->setVisible(m_result.has_value());
    m_close->setText(m_result ? QStringLiteral("Fechar") : QStringLiteral("Cancelar"));
    m_import->setText(m_result ? QStringLiteral("Importar outro") : QStringLiteral("Escolher arquivo"));
    m_close->setEnabled(!m_busy);
    m_import->setEnabled(!m_busy);
    m_importBusy->setBusy(m_busy);
}

// Asks for the first day, between the start of 2015 and the clinic's today. Dismissing the picker
// leaves m_from as it was.
QCoro::Task<> RepImportDialog::pickFrom()
{
    QPointer<RepImportDialog> self(this);
    const QDate today = readProvider(clinicClockProvider).today();
    QCoro::Task<std::optional<QDate>> picking = showAppDatePicker(this, QDate(2015, 1, 1), m_from, today);
    const std::optional<QDate> chosen = co_await std::move(picking);
    // The dialog may be destroyed while the picker is open, so self is tested before any member is
    // used.
    if (!self || !chosen)
        co_return;
    m_from = *chosen;
    redraw();
}

// Picks a file and imports it in one go. The old message and result are dropped once a usable file
// is chosen, so cancelling the picker keeps the last result on screen.
QCoro::Task<> RepImportDialog::pickAndImport()
{
    QPointer<RepImportDialog> self(this);
    const FilePickOptions options {};
    QCoro::Task<std::optional<QList<ChosenFile>>> picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picking);
    // An empty file is treated like no choice. From a longer list, the first file is the one sent.
    if (!self || !files || files->isEmpty() || files->front().bytes.isEmpty())
        co_return;
    m_busy = true;
    m_message.clear();
    m_result.reset();
    redraw();
    // Only the name: the folders of this computer stay here.
    const PickedFile file { files->front().bytes, QFileInfo(files->front().name).fileName() };
    const QString from = m_from.toString(Qt::ISODate);
    // Attempts are equal when bytes, name and day all match. The same file with another first day
    // is therefore a different attempt.
    const AfdImport attempt { file.bytes, file.fileName, from };
    try {
        // The optional lets the task outlive the inner block: the guard covers the start of the
        // call and is gone before the wait for its answer.
        std::optional<QCoro::Task<QJsonObject>> importing;
        {
            const WriteActionGuard keys(m_imports.begin(attempt));
            importing.emplace(readProvider(timeClockApiProvider).importTimeClockAfd(file, from));
        }
        const QJsonObject answer = co_await std::move(*importing);
        if (!self)
            co_return;
        // An answer without a result object counts as a failure for the user, though no exception
        // was thrown.
        if (answer.value(u"result").isObject())
            m_result = answer.value(u"result").toObject();
        else
            m_message = QStringLiteral("Não foi possível importar o arquivo.");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // The punches may be in though the answer was lost: the same file again is sent under the first key.
        m_imports.failed(attempt, error);
        // A refusal with a known outcome leaves the flag alone; only an unknown outcome makes the
        // closing answer true by itself.
        if (isOutcomeUnknown(error))
            m_unconfirmed = true;
        m_message = timeClockWriteErrorText(error, QStringLiteral("Não foi possível importar o arquivo."));
    }
    // Success and failure both come through here, which unlocks the buttons and reject(). The
    // early returns skip it because the dialog no longer exists.
    m_busy = false;
    redraw();
}

// An empty optional means the dialog ended without an answer, which is not the same as false, the
// answer of a dialog closed with nothing added.
QCoro::Task<std::optional<bool>> showRepImportDialog(QWidget* context)
{
    auto* dialog = new RepImportDialog(context);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, RepImportDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_rep_import_dialog.cpp"
