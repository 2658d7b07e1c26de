/*
 * Lists record entries in a dialog that only reads: each entry becomes a block with a heading
 * above its text, in the order of the array. The heading is a function of its own that needs no
 * widget. Nothing is fetched or saved here, and the single button just closes the dialog.
 */
#include "features/sorvena/widgets/sorvena_records_dialog.h"

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// Joins only the parts that exist, so no separator is left hanging: a blank title with a known day
// and no author gives "Registro · " and the day, and a title alone stands by itself.
QString sorvenaRecordHeading(const QJsonObject& entry)
{
    QStringList parts { readText(entry, u"title").trimmed().isEmpty() ? QStringLiteral("Registro")
                                                                      : readText(entry, u"title").trimmed() };
    if (const std::optional<QDate> day = serviceClinicDay(entry.value(u"recorded_at")))
        parts.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    if (const std::optional<QString> author = readOptionalText(entry, u"author"); author && !author->isEmpty())
        parts.append(*author);
    return parts.join(QStringLiteral(" · "));
}

void showSorvenaRecordsDialog(QWidget* context, const QJsonArray& records)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Prontuário enviado"), FormDialogSizing { .baseWidth = 640, .cap = 640 });
    dialog->setObjectName(QStringLiteral("sorvenaRecordsDialog"));
    for (const QJsonValue& value : records) {
        // An array value that is not an object turns into an empty object here, so it still gets a
        // block and the loop goes on.
        const QJsonObject entry = value.toObject();
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(4);
        column->addWidget(makeWrappedLabel(sorvenaRecordHeading(entry), block, "title"));
        QLabel* text = makeWrappedLabel(readText(entry, u"text"), block);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(text);
        dialog->fields()->addFullWidthField(block);
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setActions({ close });
    // Nobody waits for an answer from this dialog, so the handler drops the result.
    whileAlive(context, runAppDialog(dialog, QStringLiteral("sorvena_records")), [](std::optional<QVariant>) {});
}

} // namespace oravela
