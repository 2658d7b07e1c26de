/*
 * Loads the earlier versions of a record and lists them in a dialog, one tile per version under a
 * caption that explains them. showFor waits for the service first and builds the dialog only when
 * the versions arrived and the view still exists. The constructor therefore works on a finished
 * list and makes no request. The dialog then frees itself when it is closed.
 */
#include "features/clinical_history/widgets/record_versions_dialog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/notices/app_notice.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The text is set as plain because it comes from records: with QLabel's automatic detection, a
// body containing something like <b> would be drawn as markup. The role is a property that is set
// only when given, so the body text keeps the default look.
QLabel* versionLabel(const QString& text, QWidget* parent, const QString& role = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QWidget* versionTile(const QJsonObject& version, int number, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("recordVersion"));
    const AppColorsExt& colors = appColors();
    // The selector names the tile. QLabel is itself a QFrame, so a bare QFrame rule would also
    // paint the background and the round corners on the labels inside.
    tile->setStyleSheet(
        QStringLiteral("QFrame#recordVersion { background: %1; border-radius: 10px; }").arg(colors.sage50.name()));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    // The caption is gathered in parts and joined at the end, so a part that is missing leaves no
    // stray separator. The second tile without a readable time or an author reads just "Versão 2".
    QStringList line { QStringLiteral("Versão %1").arg(number) };
    if (const auto at = serviceClinicTime(version.value(u"edited_at"), readProvider(clinicClockProvider)))
        line.append(QStringLiteral("substituída em ") + at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    const QString by = readText(version, u"edited_by").trimmed();
    if (!by.isEmpty())
        line.append(QStringLiteral("por ") + by);
    column->addWidget(versionLabel(line.join(QStringLiteral(" · ")), tile, QStringLiteral("caption")));
    const QString title = readText(version, u"title").trimmed();
    if (!title.isEmpty())
        column->addWidget(versionLabel(title, tile, QStringLiteral("subtitle")));
    const QString body = readText(version, u"body").trimmed();
    // An empty body still gets a line, so that the tile does not look as if it had failed to load.
    auto* text = versionLabel(body.isEmpty() ? QStringLiteral("(sem texto)") : body, tile);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    return tile;
}

} // namespace

RecordVersionsDialog::RecordVersionsDialog(QWidget* context, const JsonList& versions)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("recordVersionsDialog"));
    // Needs an instance made with new, as showFor does: closing the dialog deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 560)));
    const QWidget* window = context ? context->window() : nullptr;
    // The height is fixed and the list scrolls inside it; 460 is used when there is no window to
    // measure.
    setFixedHeight(window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.6)) : 460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto* title = new AppDialogTitle(QStringLiteral("Alterações do registro"), this);
    title->setShowCloseButton(true);
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* list = new QVBoxLayout(page);
    list->setSpacing(12);
    list->addWidget(versionLabel(versions.isEmpty()
            ? QStringLiteral("Este registro não foi alterado depois de salvo.")
            : QStringLiteral("O texto que vale é o do registro. Abaixo fica o que estava escrito antes de cada "
                             "correção — nada é apagado."),
        page, QStringLiteral("caption")));
    // Numbers follow the order of the list: index 0 becomes "Versão 1".
    for (int i = 0; i < versions.size(); ++i)
        list->addWidget(versionTile(versions[i], i + 1, page));
    list->addStretch();
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
    auto* close = makeOutlinedButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &RecordVersionsDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
}

QCoro::Task<> RecordVersionsDialog::showFor(QWidget* context, QString patientId, QString recordId)
{
    // The context may be destroyed during the request, so after the wait it is reached only
    // through this guarded pointer.
    QPointer<QWidget> view(context);
    JsonList versions;
    try {
        auto awaitedVersions
            = co_await readProvider(medicalRecordApiProvider).getMedicalRecordVersions(patientId, recordId);
        versions = std::move(awaitedVersions);
    } catch (...) {
        if (view)
            AppNotice::error(
                view, errorNotice(QStringLiteral("Erro ao carregar as alterações"), std::current_exception()));
        co_return;
    }
    if (!view)
        co_return;
    auto* dialog = new RecordVersionsDialog(view, versions);
    // open() returns at once, so this coroutine ends while the dialog is still on screen.
    dialog->QDialog::open();
}

} // namespace oravela

#include "moc_record_versions_dialog.cpp"
